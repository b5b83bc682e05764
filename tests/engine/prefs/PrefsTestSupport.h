#pragma once
// Shared helpers of the preference store tests: a scratch folder, a log recorder, a child process runner and
// another program holding the store's lock.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace prefs_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-prefs-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct LogLine {
  std::string level;
  std::string text;
};

// Records every log line while it lives and keeps the console quiet.
class LogLineCapture {
 public:
  LogLineCapture() {
    platform::log::SetConsole(false);
    id_ = platform::log::AddListener([this](std::string_view level, std::string_view line) {
      lines.push_back({std::string(level), std::string(line)});
    });
  }
  ~LogLineCapture() {
    platform::log::RemoveListener(id_);
    platform::log::SetConsole(true);
  }
  LogLineCapture(const LogLineCapture&) = delete;
  LogLineCapture& operator=(const LogLineCapture&) = delete;

  std::vector<LogLine> lines;

 private:
  int id_ = 0;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `body` in a forked child and returns its exit code (-1 when it died of a signal). For scenarios
// that change process-wide state (user id, file size limit) or must not take the test runner down.
inline int RunInChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another program holding a store file locked, as a database browser or a backup tool may. Exclusive: a
// connection in exclusive locking mode keeps every other connection (in any process) from reading or
// writing the file until it closes, and `sqlWhileHeld` is what that program changed meanwhile. Writing:
// an open write transaction, which readers pass but writers wait for.
class StoreLock {
 public:
  enum class Mode { Exclusive, Writing };

  explicit StoreLock(const std::filesystem::path& file, Mode mode = Mode::Exclusive,
                     const std::string& sqlWhileHeld = "") {
    sqlite3_open(file.c_str(), &db_);
    std::string sql = mode == Mode::Exclusive
                          ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; " + sqlWhileHeld + "; COMMIT"
                          : "BEGIN IMMEDIATE; " + sqlWhileHeld;
    held_ = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~StoreLock() { Release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool held() const { return held_; }
  /// Closes the connection; an open transaction is rolled back.
  void Release() {
    sqlite3_close(db_);
    db_ = nullptr;
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace prefs_test
