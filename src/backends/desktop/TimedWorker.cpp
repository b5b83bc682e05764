/*
 * Runs posted tasks one at a time on a single thread, each once its delay has passed. Post and Run
 * share the queue under one mutex, and Run looks at the queue afresh after every wake-up.
 */
#include "engine/kits/TimedWorker.h"

#include <condition_variable>
#include <mutex>

namespace platform::kits {

struct TimedWorker::Waiting {
  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
};

TimedWorker::TimedWorker() : waiting_(std::make_unique<Waiting>()) { waiting_->thread = std::thread([this] { Run(); }); }

std::thread::id TimedWorker::ThreadId() const { return waiting_->thread.get_id(); }

TimedWorker::~TimedWorker() { Stop(); }

void TimedWorker::Post(double delaySeconds, Task task) {
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  {
    std::lock_guard lock(waiting_->mutex);
    if (stopping_) return;
    queue_.push({Clock::now() + delay, nextOrder_++, std::move(task)});
  }
  waiting_->wake.notify_one();
}

void TimedWorker::Stop() {
  {
    std::lock_guard lock(waiting_->mutex);
    stopping_ = true;
  }
  waiting_->wake.notify_one();
  // A task must not call this, as the thread would be joining itself. A repeated call finds
  // nothing left to join; tasks that have not started are dropped.
  if (waiting_->thread.joinable()) waiting_->thread.join();
  std::lock_guard lock(waiting_->mutex);
  queue_ = {};
}

void TimedWorker::Run() {
  std::unique_lock lock(waiting_->mutex);
  while (!stopping_) {
    if (queue_.empty()) {
      waiting_->wake.wait(lock);
      continue;
    }
    Clock::time_point due = queue_.top().due;
    if (Clock::now() < due) {
      // A new post ends this wait early, so a task due in 1 s is not held up by one due in 10 s.
      waiting_->wake.wait_until(lock, due);
      continue;
    }
    Task task = std::move(const_cast<Entry&>(queue_.top()).task);
    queue_.pop();
    lock.unlock();
    task();
    task = nullptr;  // release what the task holds before waiting again
    lock.lock();
  }
}

}  // namespace platform::kits
