#include "game/boards/BoardName.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace Velkaro {
namespace {

// Kept short on purpose: a filter for the obvious, matched in any case and with the usual digits for
// letters, anywhere in the name.
constexpr std::array<std::string_view, 12> kRefused = {"fuck", "shit", "cunt", "nigg", "fag",   "whore",
                                                       "slut", "rape", "nazi", "hitler", "admin", "bitch"};

char Folded(char c) {
  switch (c) {
    case '0': return 'o';
    case '1': return 'i';
    case '3': return 'e';
    case '4': return 'a';
    case '5': return 's';
    case '7': return 't';
    default: return char(std::tolower((unsigned char)c));
  }
}

}  // namespace

bool IsBoardNameCharacter(char c) {
  return std::isalnum((unsigned char)c) || c == ' ' || c == '-' || c == '_' || c == '.';
}

BoardNameFault CheckBoardName(std::string_view name) {
  if (name.size() < kBoardNameShortest || name.size() > kBoardNameLongest) return BoardNameFault::Length;
  if (!std::all_of(name.begin(), name.end(), IsBoardNameCharacter)) return BoardNameFault::Characters;
  if (name.front() == ' ' || name.back() == ' ') return BoardNameFault::EdgeSpace;
  std::string folded;
  for (char c : name)
    if (std::isalnum((unsigned char)c)) folded += Folded(c);
  for (std::string_view word : kRefused)
    if (folded.find(word) != std::string::npos) return BoardNameFault::Word;
  return BoardNameFault::None;
}

}  // namespace Velkaro
