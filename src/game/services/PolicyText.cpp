/*
 * Decides whether downloaded text can stand as a policy and prepares it for display. The page
 * check walks from one '<' to the next and compares what follows with four tag names; refusal,
 * cutting and control character removal are separate functions with no shared state.
 */
#include "game/services/PolicyText.h"

#include <array>
#include <cctype>

namespace {

// Whether `text` at `at` opens or closes the tag `name` ("<div>", "</DIV ", "<div/>"), in any case.
bool TagAt(std::string_view text, size_t at, std::string_view name) {
  if (at >= text.size() || text[at] != '<') return false;
  size_t start = at + 1 < text.size() && text[at + 1] == '/' ? at + 2 : at + 1;
  // One character beyond the name must remain, because it decides the match: "<head>" counts,
  // "<header>" does not.
  if (text.size() - start <= name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[start + i])) != name[i]) return false;
  }
  char after = text[start + name.size()];
  return after == '>' || after == '/' || std::isspace(static_cast<unsigned char>(after));
}

}  // namespace

bool LooksLikeWebPage(std::string_view text) {
  constexpr std::array<std::string_view, 4> kPageMarks = {"head", "div", "element", "script"};
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    for (std::string_view mark : kPageMarks) {
      if (TagAt(text, at, mark)) return true;
    }
  }
  return false;
}

std::string PolicyRefusal(std::string_view body) {
  if (body.starts_with("\x1f\x8b")) return "it is compressed (gzip)";
  if (body.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) return "it is empty";
  if (LooksLikeWebPage(body)) return "it is a web page";
  return {};
}

std::string ShownPolicy(std::string_view text) {
  if (text.size() <= kMaxShownPolicyBytes) return std::string(text);
  // If the limit falls inside a multi-byte UTF-8 character, the end moves back to its first byte
  // and the whole character is left out.
  size_t end = kMaxShownPolicyBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;  // not inside a character
  return std::string(text.substr(0, end)) + "\n...";
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // Tabs and carriage returns are dropped too; bytes from 0x80 up pass, so UTF-8 text survives.
    if (c == '\n' || (byte >= 0x20 && byte != 0x7f)) plain.push_back(c);
  }
  return plain;
}
