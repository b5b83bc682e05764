/*
 * Holds posted tasks under a mutex until Drain runs them.
 */
#include "engine/base/MainThreadQueue.h"

namespace platform {

void MainThreadQueue::Post(Task task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  std::vector<Task> ready;
  {
    std::lock_guard lock(mutex_);
    // Taken out whole so tasks run unlocked and may call Post without deadlock.
    ready.swap(tasks_);
  }
  for (Task& task : ready) task();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

MainThreadQueue& MainThread() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace platform
