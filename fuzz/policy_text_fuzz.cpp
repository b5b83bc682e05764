// A downloaded policy text as the consent screen handles it: a web page is refused, anything else
// loses its control characters, is broken into lines that fit the screen's text box and is laid out
// in the interface font.
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/UiDraw.h"
#include "game/services/PolicyText.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velkaro_fuzz::Require;

// The cast matters where plain char is signed: a UTF-8 byte such as 0xc3 would compare as
// negative, so below 0x20, and count as a control character. Tab and carriage return do count as
// control here; only the newline is spared.
bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return c != '\n' && (byte < 0x20 || byte == 0x7f);
}

// Works out the expected result on its own: "a\tb\n" must come back as "ab\n", three characters.
// The size is checked first, which keeps the index into `plain` in range during the second pass.
void CheckPlain(std::string_view text, std::string_view plain) {
  size_t kept = 0;
  for (char c : text) kept += !IsControl(c);
  Require(plain.size() == kept, "only control characters go");
  size_t at = 0;
  for (char c : text) {
    if (!IsControl(c)) Require(plain[at++] == c, "the rest keeps its order");
  }
  Require(WithoutControlCharacters(plain) == plain, "a plain text stays as it is");
}

constexpr float kSize = 24;    // pixels
constexpr float kWidth = 600;  // pixels, the text box

// Splits on any whitespace, so a space that wrapping turned into a line break makes no difference
// to the comparison.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void CheckWrapped(const platform::render::Font& font, const std::string& plain, const std::string& wrapped) {
  Require(Words(wrapped) == Words(plain), "wrapping keeps every word in its order");
  std::istringstream lines(wrapped);
  for (std::string line; std::getline(lines, line);) {
    // A line without a space has nowhere to break, so it alone may be wider than kWidth.
    Require(line.find(' ') == std::string::npos || font.Measure(line, kSize).x <= kWidth,
            "a wrapped line fits the box unless it is one word");
  }
}

// Loaded on the first call and shared by every later input, since reading the font each time would
// slow the run. The console log is silenced in the same step.
const platform::render::Font& InterfaceFont() {
  static const platform::render::FontRef font = [] {
    platform::log::SetConsole(false);
    return platform::render::Font::Load(VELKARO_ASSETS_DIR "/fonts/DejaVuSans.ttf");
  }();
  Require(font != nullptr, "the interface font loads");
  return *font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (LooksLikeWebPage(text)) return 0;
  std::string plain = WithoutControlCharacters(text);
  CheckPlain(text, plain);
  const platform::render::Font& font = InterfaceFont();
  std::string wrapped = platform::ui::WrapText(plain, font, kSize, kWidth);
  CheckWrapped(font, plain, wrapped);
  platform::render::TextLayout layout = font.Layout(wrapped, kSize);
  // The height must be above zero even when no visible text is left, as with an empty input.
  Require(std::isfinite(layout.size.x) && std::isfinite(layout.size.y) && layout.size.y > 0,
          "the text has a finite, non-empty block");
  for (const platform::render::PlacedGlyph& glyph : layout.glyphs) {
    Require(glyph.uv.x >= 0 && glyph.uv.y >= 0 && glyph.uv.x + glyph.uv.width <= 1 && glyph.uv.y + glyph.uv.height <= 1,
            "every glyph samples inside the atlas");
  }
  return 0;
}
