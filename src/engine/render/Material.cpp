/*
 * Stores a material's properties in small name-keyed lists that are searched linearly. Setters add
 * a name they do not find, while getters leave the lists alone and fall back to a neutral value.
 * Colour, offset and tiling reads also report an unknown name through WarnUnknown. Ids come from
 * NextResourceId, in the constructor and again in Clone, because batches tell materials apart by
 * id and not by name or content.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/ResourceId.h"

namespace platform::render {

Material::Material(std::string name) : name_(std::move(name)), id_(NextResourceId()) {
  // These entries are never removed, so reading the standard properties does not warn even before
  // anything is set.
  colors_.push_back({std::string(kColorProperty), Color(1.0f)});
  colors_.push_back({std::string(kEmissionProperty), Color(0.0f, 0.0f, 0.0f, 1.0f)});
  textures_.push_back({std::string(kMainTextureProperty), {}});
}

MaterialRef Material::Make(std::string name) { return std::make_shared<Material>(std::move(name)); }

MaterialRef Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  // The copy constructor copied the id as well; keeping it would put the clone's instances into
  // the original's batches, drawn with the original's values.
  copy->id_ = NextResourceId();
  copy->name_ = name_ + " copy";
  // The clone starts with no names reported, so a wrong name is logged again under its new name.
  copy->warned_.clear();
  return copy;
}

void Material::SetColor(std::string_view property, Color colour) {
  auto it = std::ranges::find(colors_, property, &NamedColor::name);
  if (it == colors_.end())
    colors_.push_back({std::string(property), colour});
  else
    it->value = colour;
}

Color Material::GetColor(std::string_view property) const {
  auto it = std::ranges::find(colors_, property, &NamedColor::name);
  if (it != colors_.end()) return it->value;
  WarnUnknown("colour", property);
  return Color(0.0f);
}

bool Material::HasColor(std::string_view property) const {
  return std::ranges::find(colors_, property, &NamedColor::name) != colors_.end();
}

TextureSlot& Material::TextureFor(std::string_view property) {
  auto it = std::ranges::find(textures_, property, &NamedTexture::name);
  if (it != textures_.end()) return it->slot;
  // Adding an entry can move the whole list, so slot references and FindTexture pointers obtained
  // earlier may dangle afterwards.
  return textures_.emplace_back(NamedTexture{std::string(property), {}}).slot;
}

void Material::SetTexture(std::string_view property, TextureRef texture) { TextureFor(property).texture = std::move(texture); }

TextureRef Material::GetTexture(std::string_view property) const {
  // An unknown name gives null without a warning, the same answer as a known property with no
  // texture.
  const TextureSlot* slot = FindTexture(property);
  return slot ? slot->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) { TextureFor(property).offset = offset; }

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
  if (const TextureSlot* slot = FindTexture(property)) return slot->offset;
  WarnUnknown("texture", property);
  return glm::vec2(0.0f);
}

void Material::SetTextureTiling(std::string_view property, glm::vec2 tiling) { TextureFor(property).tiling = tiling; }

glm::vec2 Material::GetTextureTiling(std::string_view property) const {
  if (const TextureSlot* slot = FindTexture(property)) return slot->tiling;
  WarnUnknown("texture", property);
  return glm::vec2(1.0f);
}

const TextureSlot* Material::FindTexture(std::string_view property) const {
  auto it = std::ranges::find(textures_, property, &NamedTexture::name);
  return it == textures_.end() ? nullptr : &it->slot;
}

void Material::WarnUnknown(std::string_view kind, std::string_view property) const {
  // Materials may be read every frame, so a repeated name stays quiet. The list is shared by both
  // kinds: a name reported as a colour is not reported again as a texture.
  if (std::ranges::find(warned_, property) != warned_.end()) return;
  warned_.emplace_back(property);
  log::Warn("material '" + name_ + "' has no " + std::string(kind) + " property '" + std::string(property) +
            "'; set it first or check the name");
}

// Colour and emission keep their defaults of white and black, so the sprite shows just its texture
// times the instance tint.
MaterialRef MakeSpriteMaterial(TextureRef texture, std::string name) {
  MaterialRef material = Material::Make(std::move(name));
  material->SetTexture(kMainTextureProperty, std::move(texture));
  material->SetUnlit(true);
  material->SetTransparent(true);
  return material;
}

}  // namespace platform::render
