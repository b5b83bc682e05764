#include "BoardName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::server {
namespace {

constexpr size_t kShortest = 3, kLongest = 16;

// Kept short on purpose: a filter for the obvious, matched in any case and with the usual digits for
// letters, anywhere in the name.
constexpr std::array<std::string_view, 12> kRefused = {"fuck", "shit", "cunt", "nigg", "fag",   "whore",
                                                       "slut", "rape", "nazi", "hitler", "admin", "bitch"};

bool Allowed(char c) {
  return std::isalnum((unsigned char)c) || c == ' ' || c == '-' || c == '_' || c == '.';
}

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

std::string BoardNameProblem(std::string_view name) {
  if (name.size() < kShortest || name.size() > kLongest) return "a name has 3 to 16 characters";
  if (!std::all_of(name.begin(), name.end(), Allowed))
    return "a name has only letters, digits, spaces and - _ .";
  if (name.front() == ' ' || name.back() == ' ') return "a name does not start or end with a space";
  std::string folded;
  for (char c : name)
    if (std::isalnum((unsigned char)c)) folded += Folded(c);
  for (std::string_view word : kRefused)
    if (folded.find(word) != std::string::npos) return "that name is not allowed";
  return {};
}

}  // namespace platform::server
