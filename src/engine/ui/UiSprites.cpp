/*
 * Turns a sprite name into pixels and pixels into a texture. The installed loader tries a PNG file
 * first and then a shape rasterised in code, so a file wins over a built-in of the same name.
 * Shapes are point tests on the unit square, sampled into the alpha channel of a white picture.
 * SpriteTextures then keeps one texture per living sprite, keyed by address and checked through a
 * weak pointer.
 */
#include "engine/ui/UiSprites.h"

#include "engine/core/AssetRef.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace platform::ui {
namespace {

constexpr int kShapePixels = 64;  // width and height of the shapes made in code
constexpr int kSamples = 4;       // per pixel and axis, for smooth edges

// Whether a point of the unit square (x right, y down) is inside a shape.
using Shape = std::function<bool(Vec2)>;

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  auto side = [p](Vec2 from, Vec2 to) { return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x); };
  const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
  return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

float FromCentre(Vec2 p) { return glm::length(p - Vec2(0.5f, 0.5f)); }

// Despite the name, the arrow points right when `tip` is greater than `back`; "arrow-right" and
// half of "buttons" rely on it.
Shape LeftArrow(float tip, float back, float halfHeight) {
  return [=](Vec2 p) { return InTriangle(p, {tip, 0.5f}, {back, 0.5f - halfHeight}, {back, 0.5f + halfHeight}); };
}

Shape ShapeNamed(std::string_view name) {
  if (name == "white") return [](Vec2) { return true; };
  if (name == "circle") return [](Vec2 p) { return FromCentre(p) <= 0.5f; };
  if (name == "arrow-left") return LeftArrow(0.2f, 0.8f, 0.35f);
  if (name == "arrow-right") return LeftArrow(0.8f, 0.2f, 0.35f);
  if (name == "touch") {
    return [](Vec2 p) {
      const float d = FromCentre(p);
      return d <= 0.18f || (d >= 0.40f && d <= 0.48f);
    };
  }
  if (name == "buttons") {
    Shape left = LeftArrow(0.05f, 0.43f, 0.28f), right = LeftArrow(0.95f, 0.57f, 0.28f);
    return [=](Vec2 p) { return left(p) || right(p); };
  }
  // An empty function marks an unknown name; MakeBuiltInSprite tests for it before rasterising,
  // since calling it would throw.
  return {};
}

std::shared_ptr<Sprite> Rasterise(std::string_view name, const Shape& inside) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->width = sprite->height = kShapePixels;
  // Colour stays 255 everywhere and just the alpha is rewritten below, so smoothed edges blend
  // from white rather than from a dark fringe.
  sprite->pixels.assign(size_t(kShapePixels) * kShapePixels * 4, 255);
  for (int y = 0; y < kShapePixels; ++y) {
    for (int x = 0; x < kShapePixels; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the middle of their sub-cells: the first of pixel 0 is at 0.125 / 64 of
          // the width.
          const Vec2 p{(x + (sx + 0.5f) / kSamples) / kShapePixels, (y + (sy + 0.5f) / kSamples) / kShapePixels};
          covered += inside(p);
        }
      }
      // Alpha is the covered share of 16 samples, rounded down: 8 covered give 127, 16 give 255.
      sprite->pixels[(size_t(y) * kShapePixels + x) * 4 + 3] = uint8_t(covered * 255 / (kSamples * kSamples));
    }
  }
  return sprite;
}

std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path file = folder / (std::string(name) + ".png");
  if (std::string(name).find("..") != std::string::npos || !std::filesystem::is_regular_file(file)) return nullptr;
  std::optional<render::Image> image = render::LoadImageFile(file);
  if (!image) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->width = image->width;
  sprite->height = image->height;
  sprite->pixels = std::move(image->pixels);
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> MakeBuiltInSprite(std::string_view name) {
  Shape shape = ShapeNamed(name);
  return shape ? Rasterise(name, shape) : nullptr;
}

void InstallSpriteLoader(const std::filesystem::path& folder) {
  // The store keeps only what loads, so a missing name would ask again every frame: tell it once.
  auto missing = std::make_shared<std::set<std::string, std::less<>>>();
  AssetStore<Sprite>::SetLoader([folder, missing](std::string_view name) -> std::shared_ptr<Sprite> {
    if (auto sprite = LoadSpriteFile(folder, name)) return sprite;
    if (auto sprite = MakeBuiltInSprite(name)) return sprite;
    if (missing->emplace(name).second) {
      log::Warn("sprite `" + std::string(name) + "`: no readable file " + (folder / (std::string(name) + ".png")).string() +
                " and no built-in sprite of that name; the image draws without it");
    }
    return nullptr;
  });
}

render::TextureRef SpriteTextures::For(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return nullptr;
  auto found = cache_.find(sprite.get());
  // An address alone does not prove identity: a new sprite may sit where a freed one was. The lock
  // fails or differs then, and the texture is made afresh.
  if (found != cache_.end() && found->second.sprite.lock() == sprite) return found->second.texture;
  // Entries of dead sprites are dropped on a cache miss, so their textures can outlive them until
  // a sprite not yet cached is asked for.
  std::erase_if(cache_, [](const auto& entry) { return entry.second.sprite.expired(); });
  if (sprite->width <= 0 || sprite->height <= 0 ||
      sprite->pixels.size() != size_t(sprite->width) * sprite->height * 4) {
    log::Warn("sprite `" + sprite->name + "`: " + std::to_string(sprite->pixels.size()) + " bytes of pixels for " +
              std::to_string(sprite->width) + " x " + std::to_string(sprite->height) + " RGBA; the image draws without it");
    // The null texture is cached too, so later calls return at the lookup above without logging
    // again.
    cache_[sprite.get()] = {sprite, nullptr};
    return nullptr;
  }
  // Copies the pixels; the sprite keeps its own.
  render::Image image{sprite->width, sprite->height, 4, sprite->pixels};
  // Interface pictures are drawn near their own size and never tiled.
  auto texture = std::make_shared<const render::Texture>(sprite->name, std::move(image),
                                                         render::Sampling{.smooth = true, .repeat = false, .mipmaps = false});
  cache_[sprite.get()] = {sprite, texture};
  return texture;
}

}  // namespace platform::ui
