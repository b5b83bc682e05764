#include "engine/kits/TimedWorker.h"

namespace platform::kits {

TimedWorker::TimedWorker() : thread_([this] { Run(); }) {}

TimedWorker::~TimedWorker() { Stop(); }

void TimedWorker::Post(double delaySeconds, Task task) {
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push({Clock::now() + delay, nextOrder_++, std::move(task)});
  }
  wake_.notify_one();
}

void TimedWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  queue_ = {};
}

void TimedWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    Clock::time_point due = queue_.top().due;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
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
