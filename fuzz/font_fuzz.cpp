// Font bytes as the font loader takes them from a file: a font whose table directory does not fit its
// bytes is refused; one it accepts measures and lays out text (drawing its glyphs into the atlas) with
// finite sizes, without reading outside its data.
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <vector>

using velkaro_fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::log::SetConsole(false), true);
  (void)quiet;
  platform::render::FontRef font = platform::render::Font::FromData(std::vector<unsigned char>(data, data + size), "fuzz");
  if (!font) return 0;
  constexpr float kSize = 24;
  glm::vec2 measured = font->Measure("Velkaro 0123 ?!\n\xc3\xa9\xe2\x82\xac", kSize);
  Require(std::isfinite(measured.x) && std::isfinite(measured.y), "a text measures finite");
  Require(std::isfinite(font->LineHeight(kSize)) && std::isfinite(font->Ascent(kSize)), "line metrics are finite");
  platform::render::TextLayout layout = font->Layout("Velkaro ?", kSize);
  Require(std::isfinite(layout.size.x) && std::isfinite(layout.size.y), "a laid out text has a finite block");
  return 0;
}
