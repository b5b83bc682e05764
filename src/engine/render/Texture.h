#pragma once
// An image plus how it is sampled; shared by materials, sprites and fonts. Its pixels do not change
// after creation, so a backend uploads it once.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace platform::render {

/// How a texture is read between and beyond its pixels.
struct Sampling {
  bool smooth = true;   ///< bilinear filtering; false = nearest pixel
  bool repeat = true;   ///< wrap coordinates outside 0..1; false = clamp to the edge
  bool mipmaps = true;  ///< prefiltered smaller levels (ground at a grazing angle stays calm)
};

class Texture {
public:
  Texture(std::string name, Image image, Sampling sampling = {});
  /// A texture whose pixels are made by `make` when first asked for: a program that never draws
  /// (headless) never pays for them.
  Texture(std::string name, std::function<Image()> make, Sampling sampling = {});

  const std::string& Name() const { return name_; }
  const Image& Pixels() const;
  const Sampling& GetSampling() const { return sampling_; }
  /// Unique id; GPU copies are keyed by it.
  uint64_t Id() const { return id_; }

private:
  std::string name_;
  mutable std::optional<Image> image_;
  mutable std::function<Image()> make_;
  Sampling sampling_;
  uint64_t id_;
};

using TextureRef = std::shared_ptr<const Texture>;

/// Loads a texture from an image file. Logs and returns null when the file cannot be read.
TextureRef LoadTexture(const std::filesystem::path& file, Sampling sampling = {});

/// Look of the ground texture: a checker of two tones with thin lines between cells.
struct GridTextureStyle {
  int sizePixels = 256;           ///< width and height of the texture
  int cells = 4;                  ///< cells per side (even, so the texture tiles seamlessly)
  int lineWidthPixels = 4;        ///< width of the lines along the cell edges
  Color light{0.62f, 0.64f, 0.66f, 1.0f};  ///< checker tone one
  Color dark{0.50f, 0.52f, 0.55f, 1.0f};   ///< checker tone two
  Color line{0.85f, 0.86f, 0.88f, 1.0f};   ///< line colour
};

/// Makes a repeating ground texture that shows motion clearly when its offset scrolls.
TextureRef MakeGridTexture(const GridTextureStyle& style = {});

/// Look of the open-ground texture: grass in soft patches of two tones, worn earth where the patches
/// thin out, and faint seams along the cell edges so that motion still reads when it scrolls.
struct GroundTextureStyle {
  int sizePixels = 512;            ///< width and height
  int cells = 4;                   ///< seams per side
  Color grass{0.47f, 0.66f, 0.36f, 1.0f};      ///< the main tone
  Color lushGrass{0.36f, 0.56f, 0.29f, 1.0f};  ///< darker patches
  Color earth{0.64f, 0.6f, 0.42f, 1.0f};        ///< worn patches
  Color seam{0.58f, 0.74f, 0.46f, 1.0f};       ///< cell seams
  float wear = 0.8f;              ///< patch value (0..1) above which the ground is worn to earth
};

/// A soft round spot, white with alpha 1 in the middle falling to 0 at the edge: the
/// blob shadow under objects (the material's colour darkens it).
TextureRef MakeBlobTexture(int sizePixels = 64);

/// Makes the open-ground texture; the same style always gives the same pixels, and it tiles seamlessly.
TextureRef MakeGroundTexture(const GroundTextureStyle& style = {});

}  // namespace platform::render
