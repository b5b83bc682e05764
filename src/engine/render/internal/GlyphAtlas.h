#pragma once
// The glyph cache of one font: each glyph gets a cell in a fixed-size atlas the first time a layout
// needs it, and its distance field is drawn when the atlas's pixels are first read (a program that never
// draws never pays for them). Cells never move, so texture coordinates handed out stay valid; a full
// atlas leaves further glyphs blank with one error line.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "FontFace.h"

namespace platform::render::internal {

/// Atlas width and height in pixels: some 650 bold glyphs at the bake size, well over the letters,
/// digits and signs of Latin-1, Latin Extended-A, Greek and Cyrillic (about 480).
constexpr int kAtlasSide = 1024;

/// A glyph's place: its field's box around the pen (pixels at the bake size) and its cell in the atlas
/// (texture space). A zero-width box draws nothing.
struct AtlasCell {
  Rect box;
  Rect uv;
};

class GlyphAtlas {
public:
  /// `faces` are the font's faces, its own first; `name` names the font in error lines.
  GlyphAtlas(std::vector<std::shared_ptr<const FontFace>> faces, std::string name);

  /// The cell of `glyph` of face `face`, given one on first use.
  const AtlasCell& Cell(uint32_t face, uint32_t glyph);
  /// The texture of every cell given so far; a new texture once cells were added since the last call.
  const TextureRef& Texture();

private:
  struct Pending {
    uint32_t face, glyph;
    GlyphBox box;
    int x, y;
  };
  // What the atlas's textures share: they draw pending fields into one image as the first of them is read.
  struct Pixels;

  AtlasCell Place(uint32_t face, uint32_t glyph);

  std::vector<std::shared_ptr<const FontFace>> faces_;
  std::string name_;
  std::unordered_map<uint64_t, AtlasCell> cells_;  // by face << 32 | glyph
  std::shared_ptr<Pixels> pixels_;
  TextureRef texture_;
  bool changed_ = true;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;  // shelf packing, one pixel between cells
  bool fullLogged_ = false;
};

}  // namespace platform::render::internal
