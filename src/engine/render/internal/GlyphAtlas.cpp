/*
 * Packs glyph distance fields into one square single-channel image, placing each glyph the first
 * time it is asked for. Cell() reserves the space and queues the drawing; the pixels are drawn
 * only when the function given to the texture runs Bake(). Text should therefore ask for its cells
 * before calling Texture(), which makes a new texture if glyphs were placed since the last one.
 */
#include "GlyphAtlas.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"

namespace platform::render::internal {

struct GlyphAtlas::Pixels {
  std::vector<std::shared_ptr<const FontFace>> faces;
  std::string name;
  std::vector<Pending> pending;
  Image image;

  Image Bake() {
    // Filled once and then kept, so a later bake draws just the newly queued glyphs over the
    // earlier ones.
    if (image.pixels.empty()) image = Image::Filled(kAtlasSide, kAtlasSide, 1, Color(0.0f));
    for (const Pending& p : pending) {
      unsigned char* cell = &image.pixels[size_t(p.y) * kAtlasSide + size_t(p.x)];
      if (!faces[p.face]->DrawField(p.glyph, p.box, cell, kAtlasSide)) {
        log::Error("font " + name + ": glyph " + std::to_string(p.glyph) + " left blank (FreeType cannot draw its field)");
      }
    }
    pending.clear();
    return image;
  }
};

GlyphAtlas::GlyphAtlas(std::vector<std::shared_ptr<const FontFace>> faces, std::string name)
    : faces_(faces), name_(std::move(name)), pixels_(std::make_shared<Pixels>()) {
  pixels_->faces = std::move(faces);
  pixels_->name = name_;
}

const AtlasCell& GlyphAtlas::Cell(uint32_t face, uint32_t glyph) {
  const uint64_t key = uint64_t(face) << 32 | glyph;
  if (auto found = cells_.find(key); found != cells_.end()) return found->second;
  // Blank results are stored too, so a glyph that fails is measured and logged once.
  return cells_.emplace(key, Place(face, glyph)).first->second;
}

AtlasCell GlyphAtlas::Place(uint32_t face, uint32_t glyph) {
  std::string problem;
  const GlyphBox box = faces_[face]->BoxOf(glyph, problem);
  if (!problem.empty()) log::Error("font " + name_ + ": glyph " + std::to_string(glyph) + " left blank (" + problem + ")");
  if (box.width == 0) return {};
  // Cells sit one pixel apart: a box 30 wide at x = 1 puts the next at 32.
  if (shelfX_ + box.width + 1 > kAtlasSide) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  // Not final: a shorter glyph may still fit on this shelf later.
  if (shelfY_ + box.height + 1 > kAtlasSide) {
    if (!fullLogged_) log::Error("font " + name_ + ": the glyph atlas is full; further glyphs are left blank");
    fullLogged_ = true;
    return {};
  }
  const int x = shelfX_, y = shelfY_;
  shelfX_ += box.width + 1;
  shelfHeight_ = std::max(shelfHeight_, box.height);
  pixels_->pending.push_back({face, glyph, box, x, y});
  changed_ = true;
  constexpr float side = kAtlasSide;
  return {Rect{float(box.x), float(box.y), float(box.width), float(box.height)},
          Rect{float(x) / side, float(y) / side, float(box.width) / side, float(box.height) / side}};
}

const TextureRef& GlyphAtlas::Texture() {
  if (changed_) {
    changed_ = false;
    // The function shares ownership of the pixels and faces, so it can still run after the atlas
    // is gone.
    texture_ = std::make_shared<const render::Texture>(name_ + " atlas", std::function<Image()>([pixels = pixels_] {
                                                         return pixels->Bake();
                                                       }),
                                                       Sampling{.smooth = true, .repeat = false, .mipmaps = false});
  }
  return texture_;
}

}  // namespace platform::render::internal
