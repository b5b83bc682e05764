#pragma once
// Small helpers for the kits tests: a temporary data folder, captured log lines and a thread-safe
// recorder of events that arrive on other threads.
#include "engine/base/Log.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace kits_test {

/// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("velkaro-kits-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

/// Collects every log line written while it lives, as "level: line".
class ThreadSafeLogCapture {
public:
  ThreadSafeLogCapture() {
    id_ = platform::log::AddListener([this](std::string_view level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(std::string(level) + ": " + std::string(line));
    });
  }
  ~ThreadSafeLogCapture() { platform::log::RemoveListener(id_); }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

/// Records named events from any thread; tests wait until a number of them arrived.
class EventRecorder {
public:
  void Add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
  }

  /// Waits until at least `count` events arrived or `timeout` passed; returns what arrived.
  std::vector<std::string> WaitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
    return events_;
  }

  std::vector<std::string> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

}  // namespace kits_test
