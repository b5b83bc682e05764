#pragma once
// Which language the texts are in. At launch: the command line's, else the one the player chose before
// (stored), else the first the system asks for that the game offers, else English. A settings screen
// changes it with ChangeLanguage while the game runs: every UiText by key or kept LocalText is written
// again before that frame is drawn, and anything else hears of it through Texts::OnChanged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

/// Loads the string tables of `assets`/strings as the process-wide texts and picks the language from
/// `requested` (the command line's; empty for none), the stored choice and `system`. Returns the error
/// to show when `requested` names a language no table has.
std::optional<std::string> InstallLanguage(const std::filesystem::path& assets, std::string_view requested,
                                           const std::vector<std::string>& system);
/// Makes `code` the language of every text and stores it as the player's choice; false (logged) when no
/// table has it.
bool ChangeLanguage(std::string_view code);

}  // namespace platform::app
