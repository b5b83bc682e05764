#pragma once
// Where the player's data lives: $XDG_DATA_HOME/velkaro, else ~/.local/share/velkaro; --data-dir overrides.
#include <filesystem>
#include <optional>

namespace platform::app {

/// Makes what the program wrote in its data folder last. Nothing to do on the desktop, where the files
/// are on disk; the browser build keeps the folder in the page's storage (IndexedDB) and copies it
/// there, all changed files in one transaction, so a reload or a closed tab finds a commit whole or
/// not at all.
void PersistDataFolder();

/// The data folder for this run; `overrideDir` wins when given. Without HOME and XDG_DATA_HOME it is
/// velkaro-data in the working folder, and empty when even that is gone.
std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& overrideDir);
/// Creates the folder when missing; false (with a log line) when it cannot be made. Never throws.
bool EnsureFolder(const std::filesystem::path& folder);
/// Marks a data folder as used by a running game while it lives: an advisory lock on "game.lock" in it,
/// which the system drops when the process ends however it ends. Where the lock cannot be taken (a
/// read-only folder, a second game) the game runs without it.
class GameLock {
public:
  explicit GameLock(const std::filesystem::path& folder);
  ~GameLock();
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;

  /// Whether a running game holds the lock of `folder`.
  static bool Held(const std::filesystem::path& folder);

private:
  int fd_ = -1;
};

/// The assets folder: `overrideDir`, $VELKARO_ASSETS, the source tree's assets (a build), or the
/// installed share/velkaro/assets next to the program.
std::filesystem::path AssetsFolder(const std::optional<std::filesystem::path>& overrideDir);

}  // namespace platform::app
