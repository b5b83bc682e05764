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
/// Keeps a data folder to one user at a time while it lives: an advisory lock on "game.lock" in it, which
/// the system drops when the process ends however it ends. The game holds it for its whole run, a prefs
/// command that changes the store for its own, so neither works from a balance the other is changing.
class GameLock {
public:
  enum class State {
    Held,         ///< this process holds the folder
    TakenElsewhere,  ///< another process holds it
    Unavailable,  ///< no lock can be made there (a read-only folder): nobody can write there either
  };

  /// Tries to take the lock of `folder` without waiting.
  explicit GameLock(const std::filesystem::path& folder);
  ~GameLock();
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;

  State state() const { return state_; }

private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

/// The assets folder: `overrideDir`, $VELKARO_ASSETS, the source tree's assets (a build), or the
/// installed share/velkaro/assets next to the program.
std::filesystem::path AssetsFolder(const std::optional<std::filesystem::path>& overrideDir);

}  // namespace platform::app
