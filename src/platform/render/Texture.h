#pragma once
// An image plus how it is sampled; shared by materials, sprites and fonts. Its pixels do not change
// after creation, so a backend uploads it once.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Image.h"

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

  const std::string& Name() const { return name_; }
  const Image& Pixels() const { return image_; }
  const Sampling& GetSampling() const { return sampling_; }
  /// Unique id; GPU copies are keyed by it.
  uint64_t Id() const { return id_; }

private:
  std::string name_;
  Image image_;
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

}  // namespace platform::render
