/*
 * Turns the result of the game's own name check into an English reason, empty for a name that
 * passes.
 */
#include "BoardName.h"

#include "game/boards/BoardName.h"

namespace platform::server {

std::string BoardNameProblem(std::string_view name) {
  switch (Velkaro::CheckBoardName(name)) {
    case Velkaro::BoardNameFault::None: return {};
    case Velkaro::BoardNameFault::Length: return "a name has 3 to 16 characters";
    case Velkaro::BoardNameFault::Characters: return "a name has only letters, digits, spaces and - _ .";
    case Velkaro::BoardNameFault::EdgeSpace: return "a name does not start or end with a space";
    case Velkaro::BoardNameFault::Word: return "that name is not allowed";
  }
  // An unlisted fault still gets a reason, since empty would mean approval.
  return "that name is not allowed";
}

}  // namespace platform::server
