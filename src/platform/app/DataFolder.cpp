/*
 * Picks the folders for player data and for assets, taking the first candidate that applies, and
 * creates a folder on request. An explicit override comes first, then environment variables, and a
 * folder under the current directory is the last resort. Choosing a folder creates nothing; that
 * is left to EnsureFolder.
 */
#include "platform/app/DataFolder.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace platform::app {

std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir) return *overrideDir;
  // An empty variable counts as unset; used as it is, it would give a path relative to the current
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velkaro";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "velkaro";
  }
  return std::filesystem::current_path() / "velkaro-data";
}

bool EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // An error does not matter if the folder is there all the same.
  if (error && !std::filesystem::is_directory(folder)) {
    log::Error("the data folder " + folder.string() + " cannot be made: " + error.message());
    return false;
  }
  return true;
}

namespace {
std::filesystem::path ProgramFolder() {
  std::error_code error;
  // On Linux this link names the running executable, so the result does not depend on where the
  // program was started.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}
}  // namespace

std::filesystem::path AssetsFolder(const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir) return *overrideDir;
  if (const char* env = std::getenv("VELKARO_ASSETS"); env && *env) return env;
  // A program in /opt/game/bin looks in /opt/game/share/velkaro/assets. Unlike the override and
  // the variable, this candidate must exist to be chosen.
  std::filesystem::path installed = ProgramFolder().parent_path() / "share" / "velkaro" / "assets";
  if (std::filesystem::is_directory(installed)) return installed;
#ifdef VELKARO_SOURCE_ASSETS
  if (std::filesystem::is_directory(VELKARO_SOURCE_ASSETS)) return VELKARO_SOURCE_ASSETS;
#endif
  return std::filesystem::current_path() / "assets";
}

}  // namespace platform::app
