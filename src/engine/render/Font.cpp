/*
 * Loads fonts, shapes UTF-8 text into positioned glyphs and lays them out as textured rectangles.
 * Text is split into lines, each line is decoded and cut into runs by the face that covers them,
 * and the result is cached at size 1, so one entry serves every requested size. Measure and Layout
 * scale those entries; Layout also fetches each glyph's cell from the atlas. Both are const yet
 * change the cache behind impl_, so calls on one font must not overlap between threads.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/ResourceId.h"
#include "internal/FontFace.h"
#include "internal/GlyphAtlas.h"

namespace platform::render {
namespace {

using internal::FontFace;

// A line shaped once, in pixels at size 1; its glyphs name the face they come from.
struct ShapedLine {
  struct Glyph {
    uint32_t face, glyph;
    float x;
  };
  std::vector<Glyph> glyphs;
  float width = 0;
};

// Shaped lines kept for measuring and laying out again; forgotten all at once when this many.
constexpr size_t kMostKeptLines = 2048;

// Together with std::equal_to<>, is_transparent lets the line cache be searched by string_view,
// without building a std::string for each lookup.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Returns views into `text`, which must outlive them. There is at least one line: "" gives one
// empty line and "a\n" gives "a" and "", so callers can subtract 1 from the count.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
    lines.push_back(text.substr(0, end));
  lines.push_back(text);
  return lines;
}

}  // namespace

struct Font::Impl {
  std::string name;
  uint64_t id = NextResourceId();
  std::vector<std::shared_ptr<const FontFace>> faces;  // its own first, then its fallback's
  std::unique_ptr<internal::GlyphAtlas> atlas;
  std::unordered_map<std::string, ShapedLine, TextHash, std::equal_to<>> lines;

  const FontFace& Primary() const { return *faces.front(); }

  // The first face with a glyph for `c`; none has it: the own face, for "?".
  uint32_t FaceFor(char32_t c) const {
    for (uint32_t i = 0; i < faces.size(); ++i) {
      if (faces[i]->GlyphOf(c)) return i;
    }
    // One past the last index means no face covers `c`; Shape and Covers both test for it, so it
    // must not be used as an index.
    return uint32_t(faces.size());
  }

  ShapedLine Shape(std::string_view utf8) const {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<uint32_t> faceOf(text.size());
    for (size_t i = 0; i < text.size(); ++i) faceOf[i] = FaceFor(text[i]);
    ShapedLine line;
    std::vector<internal::ShapedGlyph> run;
    std::u32string missing;
    // Each pass takes the longest stretch that shares a face. If only the fallback has the middle
    // two of four characters, the runs are 1, 2 and 1 long. Uncovered characters form runs too,
    // drawn by face 0 as one "?" apiece.
    for (size_t start = 0, end; start < text.size(); start = end) {
      for (end = start + 1; end < text.size() && faceOf[end] == faceOf[start];) ++end;
      const bool covered = faceOf[start] < faces.size();
      const uint32_t face = covered ? faceOf[start] : 0;
      if (!covered) missing.assign(end - start, U'?');
      run.clear();
      // The width so far goes in as the run's starting position and the returned value replaces
      // it, so runs from different faces join end to end.
      line.width = faces[face]->Shape(covered ? std::u32string_view(text).substr(start, end - start) : missing, line.width, run);
      for (const internal::ShapedGlyph& g : run) line.glyphs.push_back({face, g.glyph, g.x});
    }
    return line;
  }

  // The shaped lines of `text`; they stay in place until the next call.
  std::vector<const ShapedLine*> Lines(std::string_view text) {
    // Clearing happens only here, before any pointer is collected. Later insertions may rehash the
    // map, but that leaves its elements in place, so the pointers hold. A text with many new lines
    // can therefore push the cache past the limit until the next call.
    if (lines.size() >= kMostKeptLines) lines.clear();
    std::vector<const ShapedLine*> shaped;
    for (std::string_view line : SplitLines(text)) {
      auto found = lines.find(line);
      if (found == lines.end()) found = lines.emplace(std::string(line), Shape(line)).first;
      shaped.push_back(&found->second);
    }
    return shaped;
  }

  static float Widest(const std::vector<const ShapedLine*>& shaped) {
    float widest = 0;
    for (const ShapedLine* line : shaped) widest = std::max(widest, line->width);
    return widest;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

FontRef Font::Load(const std::filesystem::path& file, FontRef fallback) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Error("font " + file.string() + ": cannot open the file");
    return nullptr;
  }
  std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Parse(std::move(data), file.stem().string(), file.string(), std::move(fallback));
}

FontRef Font::FromData(std::vector<unsigned char> data, std::string name, FontRef fallback) {
  // Copied first because `name` is moved from in the call below.
  const std::string source = name;
  return Parse(std::move(data), std::move(name), source, std::move(fallback));
}

FontRef Font::Parse(std::vector<unsigned char> data, std::string name, const std::string& source, FontRef fallback) {
  std::shared_ptr<const FontFace> face = FontFace::Open(std::move(data), source);
  if (!face) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->name = std::move(name);
  impl->faces.push_back(std::move(face));
  // The fallback's list already includes its own fallbacks, so whole chains flatten into one. The
  // faces are shared, so they outlive the fallback font. The atlas is built after this, from the
  // complete list, because glyphs refer to faces by index.
  if (fallback) impl->faces.insert(impl->faces.end(), fallback->impl_->faces.begin(), fallback->impl_->faces.end());
  impl->atlas = std::make_unique<internal::GlyphAtlas>(impl->faces, impl->name);
  return FontRef(new Font(std::move(impl)));
}

const std::string& Font::Name() const { return impl_->name; }
uint64_t Font::Id() const { return impl_->id; }

float Font::LineHeight(float size) const {
  return float(impl_->Primary().LineHeight()) * impl_->Primary().ScalePerPixel() * size;
}

float Font::Ascent(float size) const { return float(impl_->Primary().Ascent()) * impl_->Primary().ScalePerPixel() * size; }

bool Font::Covers(char32_t c) const { return impl_->FaceFor(c) < impl_->faces.size(); }

glm::vec2 Font::Measure(std::string_view text, float size) const {
  const std::vector<const ShapedLine*> lines = impl_->Lines(text);
  // The last line counts as `size` rather than a full line height: three lines at size 20 with a
  // line height of 24 measure 2 * 24 + 20 = 68. Layout must use the same formula.
  return {Impl::Widest(lines) * size, float(lines.size() - 1) * LineHeight(size) + size};
}

TextLayout Font::Layout(std::string_view text, float size, HAlign align) const {
  const std::vector<const ShapedLine*> lines = impl_->Lines(text);
  TextLayout layout{{Impl::Widest(lines) * size, float(lines.size() - 1) * LineHeight(size) + size}, {}};
  const float fromBaked = size / float(internal::kBakeSize);
  float baseline = Ascent(size);
  for (const ShapedLine* line : lines) {
    const float left = (layout.size.x - line->width * size) * AlignFactor(align);
    for (const ShapedLine::Glyph& glyph : line->glyphs) {
      const internal::AtlasCell& cell = impl_->atlas->Cell(glyph.face, glyph.glyph);
      // A cell without width has nothing to draw. Skipping it leaves no gap error, since every
      // glyph carries its own x.
      if (cell.box.width == 0) continue;
      layout.glyphs.push_back({Rect{left + glyph.x * size + cell.box.x * fromBaked, baseline + cell.box.y * fromBaked,
                                    cell.box.width * fromBaked, cell.box.height * fromBaked},
                               cell.uv});
    }
    baseline += LineHeight(size);
  }
  return layout;
}

const TextureRef& Font::Atlas() const { return impl_->atlas->Texture(); }

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    // The shift leaves just the lead byte's payload bits: for length 2 the mask is 0x1F, so C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : U'\uFFFD');
    // A bad sequence skips one byte only, so decoding resumes at the next possible lead: E2 82 41
    // yields two U+FFFD and then "A".
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace platform::render
