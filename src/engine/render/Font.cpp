#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_map>

#include <stb_truetype.h>

#include "engine/base/Log.h"
#include "engine/render/FontCheck.h"
#include "engine/render/ResourceId.h"

namespace platform::render {
namespace {

constexpr float kAtlasSize = 40.0f;     // pixel size glyphs are baked at
constexpr int kAtlasPadding = 5;        // distance-field reach around each glyph, baked pixels
constexpr int kAtlasWidth = 1024;       // pixels; rows are added as needed
constexpr unsigned char kOnEdge = 128;  // field value on the outline
// A glyph's box at most this many baked pixels on a side (tall accented capitals reach about 1.2 times
// the size), and the whole atlas at most this much distance-field work, in pixels times outline
// vertices: the shipped fonts need 6e6, a few milliseconds.
constexpr double kLargestCell = 4 * kAtlasSize;
constexpr double kMostAtlasWork = 1e8;

// Code points with glyphs in the atlas: printable ASCII and Latin-1. Others draw as '?'.
bool InAtlasRange(char32_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

struct AtlasCell {
  Rect box;  // offset from pen and baseline and size, baked pixels
  Rect uv;
};

}  // namespace

struct Font::Impl {
  std::string name;
  uint64_t id = NextResourceId();
  std::shared_ptr<const std::vector<unsigned char>> data;  // stb keeps pointers into it
  stbtt_fontinfo info{};
  float scalePerPixel = 0;          // font units to pixels at size 1
  int ascent = 0, descent = 0, lineGap = 0;
  int fallbackGlyph = 0;
  TextureRef atlas;
  std::unordered_map<int, AtlasCell> cells;  // by glyph index

  int GlyphFor(char32_t c) const {
    const int glyph = InAtlasRange(c) ? stbtt_FindGlyphIndex(&info, int(c)) : 0;
    return glyph ? glyph : fallbackGlyph;
  }

  // Calls onGlyph(glyph, pen) for each glyph of one line, pen in font units; returns the line's width.
  template <typename OnGlyph>
  float WalkLine(std::u32string_view line, OnGlyph&& onGlyph) const {
    float pen = 0;
    int previous = 0;
    for (char32_t c : line) {
      const int glyph = GlyphFor(c);
      if (previous) pen += float(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
      onGlyph(glyph, pen);
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      pen += float(advance);
      previous = glyph;
    }
    return pen;
  }

  // The glyph of each code point the atlas holds, in code point order.
  std::vector<int> AtlasGlyphs() const {
    std::vector<int> glyphs;
    for (char32_t c = 32; c <= 255; ++c) {
      if (InAtlasRange(c)) glyphs.push_back(GlyphFor(c));
    }
    return glyphs;
  }

  void BuildAtlas();
};

namespace {

std::vector<std::u32string_view> SplitLines(const std::u32string& text) {
  std::vector<std::u32string_view> lines;
  std::u32string_view rest = text;
  for (size_t end; (end = rest.find(U'\n')) != std::u32string_view::npos; rest.remove_prefix(end + 1))
    lines.push_back(rest.substr(0, end));
  lines.push_back(rest);
  return lines;
}

}  // namespace

void Font::Impl::BuildAtlas() {
  const float scale = scalePerPixel * kAtlasSize;
  struct Placed {
    int glyph;
    int width, height, xoff, yoff;
    int x = 0, y = 0;
  };
  std::vector<Placed> placed;
  for (const int glyph : AtlasGlyphs()) {
    if (cells.contains(glyph)) continue;
    cells[glyph] = {};  // marks the glyph as done, even when it has no outline (space)
    // The distance field's box: the outline's pixel box grown by the padding.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    if (x0 == x1 || y0 == y1) continue;
    placed.push_back({glyph, x1 - x0 + 2 * kAtlasPadding, y1 - y0 + 2 * kAtlasPadding, x0 - kAtlasPadding,
                      y0 - kAtlasPadding});
  }
  // Shelf packing: rows of glyphs left to right, one pixel apart.
  int x = 1, y = 1, rowHeight = 0;
  for (Placed& p : placed) {
    if (x + p.width + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    p.x = x;
    p.y = y;
    x += p.width + 1;
    rowHeight = std::max(rowHeight, p.height);
  }
  const int height = y + rowHeight + 1;
  for (const Placed& p : placed) {
    cells[p.glyph] = {Rect{float(p.xoff), float(p.yoff), float(p.width), float(p.height)},
                      Rect{float(p.x) / kAtlasWidth, float(p.y) / height, float(p.width) / kAtlasWidth,
                           float(p.height) / height}};
  }
  // Layout needs only the cells; the distance fields are most of a font's start-up cost, so they
  // are baked when the atlas is first drawn. The texture may outlive the font: it shares the file.
  auto bake = [placed = std::move(placed), height, scale, fontData = data, fontInfo = info]() {
    Image image = Image::Filled(kAtlasWidth, height, 1, Color(0.0f));
    for (const Placed& p : placed) {
      int width = 0, rows = 0, xoff = 0, yoff = 0;
      unsigned char* pixels = stbtt_GetGlyphSDF(&fontInfo, scale, p.glyph, kAtlasPadding, kOnEdge,
                                                float(kOnEdge) / kAtlasPadding, &width, &rows, &xoff, &yoff);
      if (!pixels) continue;
      for (int row = 0; row < rows; ++row)
        std::copy_n(pixels + row * width, width, &image.pixels[size_t(p.y + row) * kAtlasWidth + p.x]);
      stbtt_FreeSDF(pixels, nullptr);
    }
    return image;
  };
  atlas = std::make_shared<const Texture>(name + " atlas", std::function<Image()>(std::move(bake)),
                                          Sampling{.smooth = true, .repeat = false, .mipmaps = false});
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

FontRef Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Error("font " + file.string() + ": cannot open the file");
    return nullptr;
  }
  std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Parse(std::move(data), file.stem().string(), file.string());
}

FontRef Font::FromData(std::vector<unsigned char> data, std::string name) {
  const std::string source = name;
  return Parse(std::move(data), std::move(name), source);
}

FontRef Font::Parse(std::vector<unsigned char> data, std::string name, const std::string& source) {
  auto impl = std::make_unique<Impl>();
  impl->name = std::move(name);
  impl->data = std::make_shared<const std::vector<unsigned char>>(std::move(data));
  if (std::string problem = FontTablesProblem(*impl->data); !problem.empty()) {
    log::Error("font " + source + ": not a usable TrueType font (" + problem + ")");
    return nullptr;
  }
  const int offset = stbtt_GetFontOffsetForIndex(impl->data->data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data->data(), offset)) {
    log::Error("font " + source + ": not a TrueType font");
    return nullptr;
  }
  impl->scalePerPixel = stbtt_ScaleForPixelHeight(&impl->info, 1.0f);
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  impl->fallbackGlyph = stbtt_FindGlyphIndex(&impl->info, '?');
  const OutlineLimits limits{.scale = impl->scalePerPixel * kAtlasSize,
                             .largestCell = kLargestCell,
                             .margin = 2 * kAtlasPadding,
                             .work = kMostAtlasWork};
  if (std::string problem = GlyphOutlinesProblem(*impl->data, impl->AtlasGlyphs(), limits); !problem.empty()) {
    log::Error("font " + source + ": not a usable TrueType font (" + problem + ")");
    return nullptr;
  }
  return FontRef(new Font(std::move(impl)));
}

const std::string& Font::Name() const { return impl_->name; }
uint64_t Font::Id() const { return impl_->id; }

float Font::LineHeight(float size) const {
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scalePerPixel * size;
}

float Font::Ascent(float size) const { return float(impl_->ascent) * impl_->scalePerPixel * size; }

glm::vec2 Font::Measure(std::string_view text, float size) const {
  const std::u32string decoded = DecodeUtf8(text);
  const std::vector<std::u32string_view> lines = SplitLines(decoded);
  float widest = 0;
  for (std::u32string_view line : lines) widest = std::max(widest, impl_->WalkLine(line, [](int, float) {}));
  return {widest * impl_->scalePerPixel * size, float(lines.size() - 1) * LineHeight(size) + size};
}

TextLayout Font::Layout(std::string_view text, float size, HAlign align) const {
  if (!impl_->atlas) impl_->BuildAtlas();
  TextLayout layout{Measure(text, size), {}};
  const float toPixels = impl_->scalePerPixel * size;
  const float fromBaked = size / kAtlasSize;
  const std::u32string decoded = DecodeUtf8(text);
  float baseline = Ascent(size);
  for (std::u32string_view line : SplitLines(decoded)) {
    const float width = impl_->WalkLine(line, [](int, float) {}) * toPixels;
    const float left = (layout.size.x - width) * AlignFactor(align);
    impl_->WalkLine(line, [&](int glyph, float pen) {
      const AtlasCell& cell = impl_->cells[glyph];
      if (cell.box.width == 0) return;
      layout.glyphs.push_back({Rect{left + pen * toPixels + cell.box.x * fromBaked, baseline + cell.box.y * fromBaked,
                                    cell.box.width * fromBaked, cell.box.height * fromBaked},
                               cell.uv});
    });
    baseline += LineHeight(size);
  }
  return layout;
}

const TextureRef& Font::Atlas() const {
  if (!impl_->atlas) impl_->BuildAtlas();
  return impl_->atlas;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : U'\uFFFD');
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace platform::render
