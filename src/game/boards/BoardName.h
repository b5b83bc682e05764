#pragma once
// Board names: 3 to 16 characters of letters, digits, space, '-', '_' and '.', not starting or ending
// with a space, and none of a small list of words. Nothing else, so a name shows the same in every
// font and never carries markup, an address or a phone number's punctuation. The one rule of the game
// (which asks for a name) and the score server (which refuses any other): each words the fault itself.
#include <cstddef>
#include <string_view>

namespace Velkaro {

inline constexpr size_t kBoardNameShortest = 3;
inline constexpr size_t kBoardNameLongest = 16;

enum class BoardNameFault { None, Length, Characters, EdgeSpace, Word };

/// What keeps `name` off the boards; None when it may stand there.
BoardNameFault CheckBoardName(std::string_view name);
/// Whether `c` may appear in a board name at all (a typed character outside the set is refused at once).
bool IsBoardNameCharacter(char c);

}  // namespace Velkaro
