#pragma once
// Where the player's data lives: $XDG_DATA_HOME/velkaro, else ~/.local/share/velkaro; --data-dir overrides.
#include <filesystem>
#include <optional>

namespace platform::app {

/// The data folder for this run; `overrideDir` wins when given.
std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& overrideDir);
/// Creates the folder when missing; false (with a log line) when it cannot be made.
bool EnsureFolder(const std::filesystem::path& folder);
/// The assets folder: `overrideDir`, $VELKARO_ASSETS, the source tree's assets (a build), or the
/// installed share/velkaro/assets next to the program.
std::filesystem::path AssetsFolder(const std::optional<std::filesystem::path>& overrideDir);

}  // namespace platform::app
