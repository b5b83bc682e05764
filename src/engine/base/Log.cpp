/*
 * Sends log lines to the console, an optional file and the registered listeners. Info, Warn and
 * Error all go through Write, which does the console and file output under the one mutex of the
 * shared State, then calls the listeners after letting it go. The other functions change that
 * State under the same mutex.
 */
#include "engine/base/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>
#include <thread>

namespace platform::log {
namespace {

struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console = spdlog::stdout_color_mt("velkaro");
  std::shared_ptr<spdlog::logger> file;
  std::filesystem::path filePath;
  std::string fileError;  // set by the file logger when a write or flush failed
  bool consoleEnabled = true;
  std::map<int, Listener> listeners;
  int nextListener = 1;
  std::function<std::string()> stamp;
  std::thread::id stampThread;

  State() {
    console->set_pattern("%v");
    console->set_level(spdlog::level::info);
  }
};

State& state() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static State instance;
  return instance;
}

void Write(spdlog::level::level_enum level, std::string_view levelName, std::string_view line) {
  State& s = state();
  std::map<int, Listener> listeners;
  std::string fileLost;
  {
    std::lock_guard lock(s.mutex);
    // Called with the mutex held, so `stamp` must not log or call back into these functions: the
    // mutex is not recursive.
    const std::string stamp = s.stamp && std::this_thread::get_id() == s.stampThread ? s.stamp() : std::string();
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    if (s.consoleEnabled) s.console->log(level, "{}{}", stamp, line);
    if (s.file) {
      s.file->log(level, "{}{}", stamp, line);
      s.file->flush();
      // A full or read-only disk: said once, then the file is left alone rather than failing every line.
      if (!s.fileError.empty()) {
        fileLost = "the log file " + s.filePath.string() + " cannot be written (" + s.fileError +
                   "); the log goes on without it";
        s.file.reset();
      }
    }
    // Copied so that listeners run unlocked and may log, add or remove listeners themselves. A
    // listener removed meanwhile on another thread can still receive this line.
    listeners = s.listeners;
  }
  for (auto& [id, listener] : listeners) listener(levelName, line);
  // Waits until here because Warn takes the mutex again. The file is already dropped, so the
  // nested Write cannot end up here a second time.
  if (!fileLost.empty()) Warn(fileLost);
}

}  // namespace

void Info(std::string_view line) { Write(spdlog::level::info, "info", line); }
void Warn(std::string_view line) { Write(spdlog::level::warn, "warn", line); }
void Error(std::string_view line) { Write(spdlog::level::err, "error", line); }

bool OpenFile(const std::filesystem::path& file) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
    s.file = std::make_shared<spdlog::logger>("velkaro-file", sink);
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    s.filePath = file;
    s.fileError.clear();
    // Runs inside the logger's call, under the state's lock: it only notes the failure.
    s.file->set_error_handler([&s](const std::string& message) { s.fileError = message; });
    return true;
  } catch (const spdlog::spdlog_ex&) {
    // A failed open also ends logging to a file opened earlier.
    s.file.reset();
    return false;
  }
}

void SetConsole(bool enabled) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}

void SetStamp(std::function<std::string()> stamp) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.stamp = std::move(stamp);
  s.stampThread = std::this_thread::get_id();
}

int AddListener(Listener listener) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, so a stale id cannot remove a newer listener.
  int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

}  // namespace platform::log
