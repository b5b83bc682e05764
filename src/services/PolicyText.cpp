/*
 * Guesses by substring whether a text is web page markup, and strips control characters from a
 * text; the two passes are independent.
 */
#include "services/PolicyText.h"

#include <array>

bool LooksLikeWebPage(std::string_view text) {
  constexpr std::array<std::string_view, 4> kPageMarks = {"head", "div", "element", "script"};
  for (std::string_view mark : kPageMarks) {
    if (text.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes of 0x80 and above would compare as negative and be dropped,
    // breaking UTF-8 text. Newline is the one control character kept, so a tab goes.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || (byte >= 0x20 && byte != 0x7f)) plain.push_back(c);
  }
  return plain;
}
