#pragma once
// Where interface pictures come from: PNG files under the sprites folder, plus a few shapes made in
// code, and the textures the screen layer draws them with.
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

namespace platform::ui {

/// Names of the sprites made in code: "white", "circle", "arrow-left", "arrow-right", "touch" (the touch
/// pad picture of the steering toggle) and "buttons" (the left and right buttons picture).
inline constexpr std::string_view kBuiltInSprites[] = {"white", "circle", "arrow-left", "arrow-right", "touch", "buttons"};

/// One of the built-in sprites: white shapes on transparent pixels, so an image's colour tints them.
/// Null for another name.
std::shared_ptr<Sprite> MakeBuiltInSprite(std::string_view name);

/// Resolves sprite names from now on: `<folder>/<name>.png`, else the built-in sprite of that name (a file
/// replaces a built-in shape). A name that is neither is logged once and reads as no sprite.
void InstallSpriteLoader(const std::filesystem::path& folder);

/// Textures made from sprites, one per sprite for as long as the sprite lives.
class SpriteTextures {
public:
  /// The texture of `sprite`; null for no sprite or one whose pixels do not match its size (logged once).
  /// A sprite's pixels are taken as fixed once it has been drawn.
  render::TextureRef For(const std::shared_ptr<Sprite>& sprite);
  /// Textures held.
  size_t size() const { return cache_.size(); }

private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;  // tells a new sprite at a reused address from the old one
    render::TextureRef texture;
  };
  std::map<const Sprite*, Entry> cache_;
};

}  // namespace platform::ui
