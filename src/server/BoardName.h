#pragma once
// The server's words for the game's board-name rule (game/boards/BoardName.h), which both share.
#include <string>
#include <string_view>

namespace platform::server {

/// Empty when `name` may stand on a board, else why not.
std::string BoardNameProblem(std::string_view name);

}  // namespace platform::server
