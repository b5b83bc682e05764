#pragma once
// One font file opened for text: HarfBuzz shapes its lines, FreeType draws its glyphs as distance
// fields. Opening checks the file against FreeType's own checks and our limits, so a face that opens
// has a Unicode character map, a line height, and its basic glyphs readable; any other glyph may still
// fail to draw, which the caller treats as a blank.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render::internal {

/// The size glyphs are drawn into the atlas at, and the distance field's reach around them, in pixels.
constexpr int kBakeSize = 40;
constexpr int kFieldSpread = 5;

/// One glyph of a shaped run.
struct ShapedGlyph {
  uint32_t glyph = 0;
  float x = 0;  ///< pen position along the line, pixels at size 1
};

/// Where a glyph's distance field lies around the pen on the baseline: y down, pixels at the bake size.
struct GlyphBox {
  int x = 0, y = 0, width = 0, height = 0;
};

class FontFace {
public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /// Opens `data` (one TrueType or OpenType font); logs one line naming `source` and returns null when
  /// it is damaged or beyond the limits.
  static std::shared_ptr<FontFace> Open(std::vector<unsigned char> data, const std::string& source);

  /// The glyph for `c`, 0 when the face has none.
  uint32_t GlyphOf(char32_t c) const;
  /// Shapes one line of code points the face covers, appending its glyphs with pen positions from
  /// `pen`; returns the pen after the run. Kerning and the font's other positioning apply.
  float Shape(std::u32string_view run, float pen, std::vector<ShapedGlyph>& out) const;

  /// Font units to pixels at size 1.
  float ScalePerPixel() const { return scalePerPixel_; }
  int Ascent() const { return ascent_; }       ///< font units, up from the baseline
  int LineHeight() const { return lineHeight_; }  ///< font units between baselines

  /// The field box of `glyph`; empty (zero width) when it has no outline. Empty with `problem` set
  /// when it cannot be drawn within the limits.
  GlyphBox BoxOf(uint32_t glyph, std::string& problem) const;
  /// Draws the field of `glyph` into `pixels` (`stride` bytes a row) at its box's place, clipped to
  /// `box`; false when FreeType cannot.
  bool DrawField(uint32_t glyph, const GlyphBox& box, unsigned char* pixels, int stride) const;

private:
  struct Handles;
  FontFace();
  std::string Check();

  std::unique_ptr<Handles> handles_;
  std::vector<unsigned char> data_;  // FreeType and HarfBuzz read from it as long as the face lives
  float scalePerPixel_ = 0;
  int ascent_ = 0, lineHeight_ = 0;
};

}  // namespace platform::render::internal
