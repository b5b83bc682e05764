/*
 * Finds the folders the program reads from and writes to, and guards the data folder with a file
 * lock. Each lookup goes from the most explicit source to a fallback, and the folder queries take
 * error codes, so a deleted working folder gives an empty path and not an exception. A caller must
 * therefore check DataFolder's result for empty before it passes it to EnsureFolder and GameLock.
 */
#include "app/DataFolder.h"

#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform::app {

std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir) return *overrideDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velkaro";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "velkaro";
  }
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);  // fails when the folder was deleted
  return error ? std::filesystem::path() : here / "velkaro-data";
}

bool EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::error_code ignored;
  // An error counts only when no folder is there afterwards.
  if (error && !std::filesystem::is_directory(folder, ignored)) {
    log::Error("the data folder " + folder.string() + " cannot be made: " + error.message());
    return false;
  }
  return true;
}

namespace {

std::filesystem::path LockFile(const std::filesystem::path& folder) { return folder / "game.lock"; }

}  // namespace

GameLock::GameLock(const std::filesystem::path& folder) {
  // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited copy would
  // hold the lock after the game has ended.
  fd_ = open(LockFile(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  // errno is read before close, which may change it. Other failures leave the state Unavailable.
  if (errno == EWOULDBLOCK) state_ = State::TakenElsewhere;
  close(fd_);
  fd_ = -1;
}

GameLock::~GameLock() {
  // Closing the descriptor drops the lock; the file itself stays in the folder.
  if (fd_ >= 0) close(fd_);
}

namespace {
std::filesystem::path WorkingFolder() {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : here;
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? WorkingFolder() : self.parent_path();
}
}  // namespace

std::filesystem::path AssetsFolder(const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir) return *overrideDir;
  if (const char* env = std::getenv("VELKARO_ASSETS"); env && *env) return env;
  std::error_code ignored;
  // For a program in /usr/bin this is /usr/share/velkaro/assets. It is tried before the source
  // tree's folder.
  std::filesystem::path installed = ProgramFolder().parent_path() / "share" / "velkaro" / "assets";
  if (std::filesystem::is_directory(installed, ignored)) return installed;
#ifdef VELKARO_SOURCE_ASSETS
  if (std::filesystem::is_directory(VELKARO_SOURCE_ASSETS, ignored)) return VELKARO_SOURCE_ASSETS;
#endif
  return WorkingFolder() / "assets";
}

}  // namespace platform::app
