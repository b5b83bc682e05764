#pragma once
// The preference keys of the online boards, each spelled once.
#include <string_view>

namespace Velkaro {

/// string, the board server's address ("http://127.0.0.1:8080"); empty: no board traffic at all. Set with
/// `velkaro prefs set BoardsServer URL`; the browser build starts with the page's own origin.
inline constexpr std::string_view kBoardsServerKey = "BoardsServer";
/// string, the name the player's runs stand under on the boards; asked once, then kept.
inline constexpr std::string_view kBoardNameKey = "BoardName";
/// int, 1 while the run under way started online: set before its recording begins, so that a replay of
/// it (the server's check) offers SUBMIT SCORE where the player pressed it. Gone at the next launch
/// that starts offline.
inline constexpr std::string_view kOnlineRunKey = "BoardsOnlineRun";

}  // namespace Velkaro
