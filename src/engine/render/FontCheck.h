#pragma once
// Checks of font bytes made before they reach the font reader, which trusts every offset and count it
// finds: a cut or edited file must be refused here rather than read out of bounds.
#include <string>
#include <vector>

namespace platform::render {

/// Why `font` (a single TrueType font) cannot be handed to the font reader, in a few words for an
/// error line; empty when its tables, character map and metrics fit its bytes.
std::string FontTablesProblem(const std::vector<unsigned char>& font);

/// How large and costly the glyphs drawn into an atlas may be.
struct OutlineLimits {
  float scale = 0;        ///< pixels per font unit at the size glyphs are drawn
  double largestCell = 0;  ///< pixels a glyph's box may span on each side
  double margin = 0;       ///< pixels the distance field adds to each side's span
  double work = 0;         ///< pixels times outline vertices, summed over the glyphs
};

/// Why the outlines of `glyphs` cannot be drawn within `limits`, in a few words for an error line;
/// empty when the reader can decode and draw each of them. For a font FontTablesProblem accepts.
std::string GlyphOutlinesProblem(const std::vector<unsigned char>& font, const std::vector<int>& glyphs,
                                 const OutlineLimits& limits);

}  // namespace platform::render
