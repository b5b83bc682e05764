/*
 * Turns the frame's queued quads and texts into one vertex array and a short list of draws. Build
 * works in two passes: it first lays out every text, reusing layouts kept from the previous build,
 * then sends quads and glyphs in queue order through GeometryBuilder, which clips them, picks the
 * draw and appends two triangles each. Queue order is kept because later items blend over earlier
 * ones.
 */
#include "engine/render/ScreenLayer.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace platform::render {
namespace {

class GeometryBuilder {
public:
  void Add(Rect rect, Rect uv, Color color, const TextureRef& texture, ScreenFill fill, const std::optional<Rect>& clip) {
    if (clip) {
      auto clipped = ClipQuad(rect, uv, *clip);
      if (!clipped) return;
      std::tie(rect, uv) = *clipped;
    }
    // Clipped quads already have a positive size here; this catches unclipped empty ones.
    // Rejecting them before UseTexture keeps an invisible quad from opening a draw.
    if (rect.width <= 0 || rect.height <= 0) return;
    // Must run before the vertices are appended, since a new draw takes the current vertex count
    // as its first vertex.
    UseTexture(texture);
    const float f = float(static_cast<int>(fill));
    const ScreenVertex tl{{rect.x, rect.y}, {uv.x, uv.y}, color, f};
    const ScreenVertex tr{{rect.Right(), rect.y}, {uv.Right(), uv.y}, color, f};
    const ScreenVertex br{{rect.Right(), rect.Bottom()}, {uv.Right(), uv.Bottom()}, color, f};
    const ScreenVertex bl{{rect.x, rect.Bottom()}, {uv.x, uv.Bottom()}, color, f};
    geometry_.vertices.insert(geometry_.vertices.end(), {tl, tr, br, tl, br, bl});
    geometry_.draws.back().count += 6;
  }

  ScreenGeometry Take() { return std::move(geometry_); }

private:
  // Solid quads sample nothing, so they join whatever draw is open; a new texture opens a new draw.
  void UseTexture(const TextureRef& texture) {
    if (geometry_.draws.empty()) geometry_.draws.push_back({texture, geometry_.vertices.size(), 0});
    ScreenDraw& open = geometry_.draws.back();
    if (!texture || texture == open.texture) return;
    // A draw begun by solid quads has no texture yet and can adopt this one. For example solid, A,
    // solid, B makes two draws: the first three quads share A with 18 vertices, and B starts at
    // vertex 18.
    if (!open.texture) {
      open.texture = texture;
      return;
    }
    geometry_.draws.push_back({texture, geometry_.vertices.size(), 0});
  }

  ScreenGeometry geometry_;
};

void AddTextGlyphs(GeometryBuilder& builder, const ScreenText& text, const TextLayout& layout) {
  // The room left in the box is shared out by the alignment factor. It is negative when the text
  // is larger than the box, which lets the text run over the edges.
  const glm::vec2 origin{text.box.x + (text.box.width - layout.size.x) * AlignFactor(text.align.horizontal),
                         text.box.y + (text.box.height - layout.size.y) * AlignFactor(text.align.vertical)};
  for (const PlacedGlyph& glyph : layout.glyphs) {
    const Rect quad{origin.x + glyph.quad.x, origin.y + glyph.quad.y, glyph.quad.width, glyph.quad.height};
    builder.Add(quad, glyph.uv, text.color, text.font->Atlas(), ScreenFill::DistanceField, text.clip);
  }
}

}  // namespace

void ScreenLayer::AddQuad(const ScreenQuad& quad) { items_.emplace_back(quad); }

void ScreenLayer::AddText(const ScreenText& text) {
  if (!text.font) {
    log::Warn("screen text \"" + text.text + "\" has no font; it is not drawn");
    return;
  }
  items_.emplace_back(text);
}

// Finds or makes the layout of a text and moves it into `used`. The returned reference points into
// that vector, so it holds only while `used` does not reallocate.
const TextLayout& ScreenLayer::LayoutOf(const ScreenText& text, std::vector<LaidOutText>& used) const {
  const uint64_t fontId = text.font->Id();
  const HAlign align = text.align.horizontal;
  auto same = [&](const LaidOutText& laid) {
    // Colour, box, clip and vertical alignment are left out because they do not affect the layout;
    // a text that moves or fades keeps its entry.
    return laid.fontId == fontId && laid.size == text.size && laid.align == align && laid.text == text.text;
  };
  if (auto kept = std::find_if(layouts_.begin(), layouts_.end(), same); kept != layouts_.end()) {
    // Taken out of the kept list by filling its gap with the last entry, as order there is
    // irrelevant. A second identical text in the same frame needs an entry of its own.
    used.push_back(std::move(*kept));
    *kept = std::move(layouts_.back());
    layouts_.pop_back();
  } else {
    used.push_back({fontId, text.size, align, text.text, text.font->Layout(text.text, text.size, align)});
  }
  return used.back().layout;
}

ScreenGeometry ScreenLayer::Build() const {
  GeometryBuilder builder;
  std::vector<LaidOutText> used;
  // Each item adds at most one layout, so this capacity rules out reallocation and the pointers
  // collected below stay valid.
  used.reserve(items_.size());  // the layouts handed out stay in place
  // Every text is laid out before any is drawn, so the glyphs a frame adds to a font's atlas land in
  // one new texture rather than one per text.
  std::vector<const TextLayout*> layouts;
  layouts.reserve(items_.size());
  for (const auto& item : items_) {
    const ScreenText* text = std::get_if<ScreenText>(&item);
    layouts.push_back(text ? &LayoutOf(*text, used) : nullptr);
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (const ScreenText* text = std::get_if<ScreenText>(&item)) {
      AddTextGlyphs(builder, *text, *layouts[i]);
      continue;
    }
    const ScreenQuad& q = std::get<ScreenQuad>(item);
    builder.Add(q.rect, q.uv, q.color, q.texture, q.texture ? ScreenFill::Texture : ScreenFill::Solid, q.clip);
  }
  // Replaces the kept list with this frame's layouts, which drops those of texts no longer shown.
  layouts_ = std::move(used);
  return builder.Take();
}

std::optional<std::pair<Rect, Rect>> ClipQuad(const Rect& rect, const Rect& uv, const Rect& clip) {
  const float left = std::max(rect.x, clip.x), right = std::min(rect.Right(), clip.Right());
  const float top = std::max(rect.y, clip.y), bottom = std::min(rect.Bottom(), clip.Bottom());
  // Also catches a rect of zero or negative size, so the divisions below do not meet a zero width
  // or height.
  if (left >= right || top >= bottom) return std::nullopt;
  // Maps a pixel edge to its share of the uv range. A rect 100 wide at x = 0 with full uv, clipped
  // to 25..75, gets u from 0.25 to 0.75, so the image is cut and not squeezed.
  auto u = [&](float x) { return uv.x + (x - rect.x) / rect.width * uv.width; };
  auto v = [&](float y) { return uv.y + (y - rect.y) / rect.height * uv.height; };
  return std::pair{Rect{left, top, right - left, bottom - top}, Rect{u(left), v(top), u(right) - u(left), v(bottom) - v(top)}};
}

}  // namespace platform::render
