#pragma once
// Carries work from other threads (the ads SDK's callbacks, the download) to the main thread.
// Any thread may post; the engine drains the queue once per frame, before input.
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
  using Task = std::function<void()>;

  /// Queues `task` to run on the main thread at the next drain. Safe from any thread.
  void Post(Task task);
  /// Runs every task posted before the call, in order. Main thread only; tasks posted while
  /// draining run at the next drain.
  void Drain();
  /// Number of tasks waiting. Safe from any thread.
  size_t Pending() const;

private:
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
};

/// The process-wide queue the engine drains.
MainThreadQueue& MainThread();

}  // namespace platform
