/*
 * Loads a single TrueType font, measures and lays out UTF-8 text with it, and bakes its glyphs
 * into one distance-field texture. FromData checks the table directory before stb_truetype sees
 * the bytes, then keeps the font's metrics. Text passes through DecodeUtf8, SplitLines and
 * WalkLine, which works in font units that its callers scale to pixels. The atlas is built by the
 * first Layout or Atlas call, so loading and measuring do not pay for it, and those const methods
 * change the shared Impl.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/render/ResourceId.h"

namespace platform::render {
namespace {

constexpr float kAtlasSize = 40.0f;     // pixel size glyphs are baked at
constexpr int kAtlasPadding = 5;        // distance-field reach around each glyph, baked pixels
constexpr int kAtlasWidth = 1024;       // pixels; rows are added as needed
constexpr unsigned char kOnEdge = 128;  // field value on the outline

// Code points with glyphs in the atlas: printable ASCII and Latin-1. Others draw as '?'.
bool InAtlasRange(char32_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

// A default cell, with zero width, stands for a glyph that has nothing to draw.
struct AtlasCell {
  Rect box;  // offset from pen and baseline and size, baked pixels
  Rect uv;
};

// Font files are big-endian. The caller must know that four bytes exist at `at`; the casts come
// before the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t Read32(const std::vector<unsigned char>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

uint32_t Read16(const std::vector<unsigned char>& d, size_t at) { return uint32_t(d[at]) << 8 | d[at + 1]; }

struct TableSpan {
  bool found = false;
  uint64_t offset = 0, length = 0;
};

// Records follow the 12-byte header, 16 bytes each, with the tag at 0, the offset at 8 and the
// length at 12. The first match wins, and a missing table comes back with length zero.
TableSpan FindTable(const std::vector<unsigned char>& data, uint64_t tables, uint32_t tag) {
  for (uint64_t i = 0; i < tables; ++i) {
    const size_t entry = 12 + 16 * i;
    if (Read32(data, entry) == tag) return {true, Read32(data, entry + 8), Read32(data, entry + 12)};
  }
  return {};
}

// Why the glyph index does not fit the glyph data ("" when it does): the reader takes a glyph's place
// from the location table and its advance from the metrics table without checking either. Called
// once the table directory is known to fit.
std::string CheckGlyphIndex(const std::vector<unsigned char>& data, uint64_t tables) {
  const TableSpan head = FindTable(data, tables, 0x68656164), hhea = FindTable(data, tables, 0x68686561);
  const TableSpan maxp = FindTable(data, tables, 0x6d617870), hmtx = FindTable(data, tables, 0x686d7478);
  // These reads end at byte 6 of maxp and byte 36 of hhea, exactly the least lengths that
  // CheckTables demands.
  const uint64_t glyphs = Read16(data, maxp.offset + 4), metrics = Read16(data, hhea.offset + 34);
  // The first `metrics` glyphs take 4 bytes each, advance and bearing; the rest reuse the last
  // advance and store a 2-byte bearing. For 100 glyphs with 90 metrics that is 4 * 90 + 2 * 10 =
  // 380 bytes. Testing metrics > glyphs first keeps the unsigned subtraction from wrapping.
  if ((glyphs > 0 && metrics == 0) || metrics > glyphs || hmtx.length < 4 * metrics + 2 * (glyphs - metrics)) {
    return "metrics for fewer glyphs than it has";
  }
  const TableSpan loca = FindTable(data, tables, 0x6c6f6361), glyf = FindTable(data, tables, 0x676c7966);
  if (!glyf.found) return "";  // outlines in another form, which the reader checks itself
  const uint32_t longOffsets = Read16(data, head.offset + 50);
  if (longOffsets > 1) return "an unknown glyph location format";
  const uint64_t entry = longOffsets ? 4 : 2;
  // There is one location more than there are glyphs, because a glyph ends where the next one
  // starts.
  if (loca.length < entry * (glyphs + 1)) return "glyph locations for fewer glyphs than it has";
  for (uint64_t i = 0; i <= glyphs; ++i) {
    const size_t at = loca.offset + entry * i;
    // The short format stores half the offset, so a stored 300 means byte 600.
    const uint64_t place = longOffsets ? Read32(data, at) : 2 * Read16(data, at);
    if (place > glyf.length) return "a glyph located past the end of its glyph table";
  }
  return "";
}

// Why the font's table directory does not fit its bytes ("" when it does). The font reader trusts every
// offset it finds, so a cut or edited file must be caught here. Tables it reads fields of at fixed
// places must also be long enough to hold them.
std::string CheckTables(const std::vector<unsigned char>& data) {
  const uint64_t size = data.size();
  if (size < 12) return "shorter than its header";
  if (Read32(data, 0) == 0x74746366) return "a font collection, not a single font";  // "ttcf"
  const uint64_t tables = uint64_t(data[4]) << 8 | data[5];
  if (12 + 16 * tables > size) return "cut short inside its table directory";
  constexpr std::pair<uint32_t, uint32_t> kRequired[] = {
      {0x636d6170, 4}, {0x68656164, 54}, {0x68686561, 36}, {0x6d617870, 6}};  // cmap, head, hhea, maxp
  for (const auto& required : kRequired) {
    bool found = false;
    for (uint64_t i = 0; i < tables && !found; ++i) found = Read32(data, 12 + 16 * i) == required.first;
    if (!found) return "missing a table it needs";
  }
  for (uint64_t i = 0; i < tables; ++i) {
    const size_t entry = 12 + 16 * i;
    const uint64_t offset = Read32(data, entry + 8), length = Read32(data, entry + 12);
    // Both values are 32-bit in the file but added in 64 bits, so a huge offset plus length cannot
    // wrap round and pass.
    if (offset + length > size) return "cut short: a table runs past the end of the file";
    for (const auto& [tag, least] : kRequired) {
      if (Read32(data, entry) == tag && length < least) return "has a table too short to read";
    }
  }
  return CheckGlyphIndex(data, tables);
}

}  // namespace

struct Font::Impl {
  std::string name;
  uint64_t id = NextResourceId();
  std::vector<unsigned char> data;  // stb keeps pointers into it
  stbtt_fontinfo info{};
  float scalePerPixel = 0;          // font units to pixels at size 1
  int ascent = 0, descent = 0, lineGap = 0;
  // 0 when the font has no '?', which then selects the font's own missing-glyph shape.
  int fallbackGlyph = 0;
  // Null until BuildAtlas has run.
  TextureRef atlas;
  std::unordered_map<int, AtlasCell> cells;  // by glyph index

  // stb returns glyph 0 for a code point the font does not map, so unmapped and out-of-range
  // characters both take the fallback.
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
      // Kerning is added before the glyph is reported, so the pen passed on already includes it.
      // The first glyph of a line has no predecessor and gets none.
      if (previous) pen += float(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
      onGlyph(glyph, pen);
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      pen += float(advance);
      previous = glyph;
    }
    return pen;
  }

  void BuildAtlas();
};

namespace {

// The views point into `text`, which must outlive them. There is one line more than there are
// newlines: "a\n" gives "a" and an empty line, and empty text gives one empty line, so Measure can
// subtract one from the count.
std::vector<std::u32string_view> SplitLines(const std::u32string& text) {
  std::vector<std::u32string_view> lines;
  std::u32string_view rest = text;
  for (size_t end; (end = rest.find(U'\n')) != std::u32string_view::npos; rest.remove_prefix(end + 1))
    lines.push_back(rest.substr(0, end));
  lines.push_back(rest);
  return lines;
}

}  // namespace

// Bakes first and places afterwards, because the texture's height is known only once every glyph
// has a position.
void Font::Impl::BuildAtlas() {
  const float scale = scalePerPixel * kAtlasSize;
  struct Baked {
    int glyph;
    unsigned char* pixels;
    int width, height, xoff, yoff;
    int x = 0, y = 0;
  };
  std::vector<Baked> baked;
  for (char32_t c = 32; c <= 255; ++c) {
    const int glyph = GlyphFor(c);
    // Code points that share a glyph are baked once. The fallback is covered too, since '?' lies
    // in the range, so each glyph that GlyphFor can return gets a cell.
    if (!InAtlasRange(c) || cells.contains(glyph)) continue;
    Baked b{glyph, nullptr, 0, 0, 0, 0};
    // The field changes by 128 / 5 = 25.6 per baked pixel, so it falls from 128 on the outline to
    // 0 five pixels outside, just where the padding ends.
    b.pixels = stbtt_GetGlyphSDF(&info, scale, glyph, kAtlasPadding, kOnEdge, float(kOnEdge) / kAtlasPadding, &b.width,
                                 &b.height, &b.xoff, &b.yoff);
    cells[glyph] = {};  // marks the glyph as done, even when it has no outline (space)
    if (b.pixels) baked.push_back(b);
  }
  // Shelf packing: rows of glyphs left to right, one pixel apart.
  int x = 1, y = 1, rowHeight = 0;
  for (Baked& b : baked) {
    // With x at 1000, a glyph 30 wide would need 1031 columns, so it starts a new row below the
    // tallest glyph of this one.
    if (x + b.width + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    b.x = x;
    b.y = y;
    x += b.width + 1;
    rowHeight = std::max(rowHeight, b.height);
  }
  const int height = y + rowHeight + 1;
  Image image = Image::Filled(kAtlasWidth, height, 1, Color(0.0f));
  for (const Baked& b : baked) {
    for (int row = 0; row < b.height; ++row)
      std::copy_n(b.pixels + row * b.width, b.width, &image.pixels[size_t(b.y + row) * kAtlasWidth + b.x]);
    // The box stays in baked pixels for Layout to scale, while the uv is a fraction of the final
    // texture size.
    cells[b.glyph] = {Rect{float(b.xoff), float(b.yoff), float(b.width), float(b.height)},
                      Rect{float(b.x) / kAtlasWidth, float(b.y) / height, float(b.width) / kAtlasWidth,
                           float(b.height) / height}};
    stbtt_FreeSDF(b.pixels, nullptr);
  }
  atlas = std::make_shared<const Texture>(name + " atlas", std::move(image),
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
  return FromData(std::move(data), file.stem().string());
}

FontRef Font::FromData(std::vector<unsigned char> data, std::string name) {
  auto impl = std::make_unique<Impl>();
  impl->name = std::move(name);
  // The bytes reach their final place before stbtt_InitFont runs, because `info` goes on pointing
  // into this buffer.
  impl->data = std::move(data);
  if (std::string problem = CheckTables(impl->data); !problem.empty()) {
    log::Error("font " + impl->name + ": not a usable TrueType font (" + problem + ")");
    return nullptr;
  }
  const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    log::Error("font " + impl->name + ": not a TrueType font");
    return nullptr;
  }
  // At this scale ascent minus descent is one pixel, so multiplying by a size makes that span
  // `size` pixels tall.
  impl->scalePerPixel = stbtt_ScaleForPixelHeight(&impl->info, 1.0f);
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  impl->fallbackGlyph = stbtt_FindGlyphIndex(&impl->info, '?');
  return FontRef(new Font(std::move(impl)));
}

const std::string& Font::Name() const { return impl_->name; }
uint64_t Font::Id() const { return impl_->id; }

// Descent is negative below the baseline, so subtracting it adds. With ascent 1900, descent -500
// and gap 100, size 24 gives 2500 / 2400 * 24 = 25 pixels.
float Font::LineHeight(float size) const {
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scalePerPixel * size;
}

float Font::Ascent(float size) const { return float(impl_->ascent) * impl_->scalePerPixel * size; }

glm::vec2 Font::Measure(std::string_view text, float size) const {
  const std::u32string decoded = DecodeUtf8(text);
  const std::vector<std::u32string_view> lines = SplitLines(decoded);
  float widest = 0;
  for (std::u32string_view line : lines) widest = std::max(widest, impl_->WalkLine(line, [](int, float) {}));
  // The last line counts `size` instead of a full line height, as no gap follows it: three lines
  // at size 24 and line height 25 are 2 * 25 + 24 = 74 tall.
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
    // The widest line has no spare width and starts at 0; shorter ones are shifted by a share of
    // the difference.
    const float left = (layout.size.x - width) * AlignFactor(align);
    impl_->WalkLine(line, [&](int glyph, float pen) {
      const AtlasCell& cell = impl_->cells[glyph];
      // A space produces no quad, yet WalkLine still advances the pen past it.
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

// A malformed sequence yields one U+FFFD for its first byte and decoding resumes at the very next
// byte, so the readable text after it is kept.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The count of leading one bits gives the sequence length; 0 marks a byte that cannot start
    // one, such as a stray continuation byte.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    // The mask keeps the lead byte's payload. For 0xC3 0xA9 it is 0x1F, leaving 3, and the loop
    // makes 3 << 6 | 0x29 = 0xE9.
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
