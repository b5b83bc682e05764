#pragma once
// Checks of font bytes made before they reach the font reader, which trusts every offset and count it
// finds: a cut or edited file must be refused here rather than read out of bounds.
#include <string>
#include <vector>

namespace platform::render {

/// Why `font` (a single TrueType font) cannot be handed to the font reader, in a few words for an
/// error line; empty when its tables, character map and metrics fit its bytes.
std::string FontTablesProblem(const std::vector<unsigned char>& font);

}  // namespace platform::render
