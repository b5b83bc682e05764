#pragma once
// One thread that runs tasks at their due time in real time, in due order (equal times in posting
// order). The ads simulator raises all its events on it, as a real SDK does on its own thread. A backend
// gives the waiting: a thread of its own on the desktop; in the browser, which gives the program no
// threads, the page's timers run the tasks between frames.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <thread>
#include <vector>

namespace platform::kits {

class TimedWorker {
public:
  using Task = std::function<void()>;

  TimedWorker();
  /// Stops the thread; tasks not yet run are dropped.
  ~TimedWorker();
  TimedWorker(const TimedWorker&) = delete;
  TimedWorker& operator=(const TimedWorker&) = delete;

  /// Runs `task` on the worker thread after `delaySeconds` of real time (0: as soon as possible).
  /// Ignored once stopped. Safe from any thread, including the worker's own.
  void Post(double delaySeconds, Task task);
  /// Drops every waiting task and joins the thread; further posts are ignored. Not from a task.
  void Stop();
  /// The worker thread's id.
  std::thread::id ThreadId() const;

private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    Clock::time_point due;
    std::uint64_t order;
    Task task;
    bool operator>(const Entry& other) const { return due != other.due ? due > other.due : order > other.order; }
  };

  struct Waiting;  // the backend's: its thread or page timer, and what guards the queue

  void Run();

  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
  std::uint64_t nextOrder_ = 0;
  bool stopping_ = false;
  std::unique_ptr<Waiting> waiting_;
};

}  // namespace platform::kits
