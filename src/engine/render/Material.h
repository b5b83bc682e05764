#pragma once
// A shared surface description with named properties. Every instance drawn with a material sees its
// changes at once (the values are read at draw time); to change one object alone, clone the material.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace platform::render {

/// Names of the properties the shaders read.
inline constexpr std::string_view kColorProperty = "_Color";              ///< base colour, RGBA
inline constexpr std::string_view kEmissionProperty = "_EmissionColor";   ///< added light, RGB
inline constexpr std::string_view kMainTextureProperty = "_MainTex";      ///< base texture

/// A texture property: the texture and where it sits on the mesh's UVs (uv * tiling + offset).
struct TextureSlot {
  TextureRef texture;          ///< null = plain white
  glm::vec2 offset{0.0f};      ///< in texture widths
  glm::vec2 tiling{1.0f};      ///< repeats across the mesh's UV range
};

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
public:
  /// A lit, opaque, white material with "_Color" white, "_EmissionColor" black and an empty "_MainTex".
  explicit Material(std::string name = "Material");
  /// Shorthand for make_shared.
  static MaterialRef Make(std::string name = "Material");

  /// An independent copy with a new id (and so its own batches), named "<name> copy".
  MaterialRef Clone() const;

  const std::string& Name() const { return name_; }
  /// Unique id; batches are keyed by it.
  uint64_t Id() const { return id_; }

  /// Sets (or adds) the colour property `property`.
  void SetColor(std::string_view property, Color colour);
  /// The colour property `property`; an unknown name logs once and reads as transparent black.
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;

  /// Sets (or adds) the texture of the texture property `property`.
  void SetTexture(std::string_view property, TextureRef texture);
  TextureRef GetTexture(std::string_view property) const;
  /// Sets the offset, in texture widths, of the texture property `property` (added when unknown).
  void SetTextureOffset(std::string_view property, glm::vec2 offset);
  /// The offset of `property`; an unknown name logs once and reads as (0, 0).
  glm::vec2 GetTextureOffset(std::string_view property) const;
  /// Sets how often the texture of `property` repeats across the mesh's UVs (added when unknown).
  void SetTextureTiling(std::string_view property, glm::vec2 tiling);
  glm::vec2 GetTextureTiling(std::string_view property) const;
  /// The whole slot of `property`, or null when there is none.
  const TextureSlot* FindTexture(std::string_view property) const;

  /// Unlit: colour = texture x colour x tint + emission; no light or ambient term.
  void SetUnlit(bool unlit) { unlit_ = unlit; }
  bool Unlit() const { return unlit_; }
  /// Transparent: alpha-blended, both sides drawn, drawn after all opaque batches, no depth writes.
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  bool Transparent() const { return transparent_; }
  /// The main texture holds a distance field (0.5 = edge) rather than colour: used for text glyphs.
  void SetDistanceField(bool distanceField) { distanceField_ = distanceField; }
  bool DistanceField() const { return distanceField_; }

private:
  struct NamedColor {
    std::string name;
    Color value;
  };
  struct NamedTexture {
    std::string name;
    TextureSlot slot;
  };

  TextureSlot& TextureFor(std::string_view property);
  void WarnUnknown(std::string_view kind, std::string_view property) const;

  std::string name_;
  uint64_t id_;
  std::vector<NamedColor> colors_;
  std::vector<NamedTexture> textures_;
  bool unlit_ = false;
  bool transparent_ = false;
  bool distanceField_ = false;
  mutable std::vector<std::string> warned_;  // unknown names already logged
};

/// An unlit, transparent material showing `texture`: the material of world-space sprites (tint = sprite colour).
MaterialRef MakeSpriteMaterial(TextureRef texture, std::string name = "Sprite");

}  // namespace platform::render
