#include "engine/kits/TimedWorker.h"

#include <emscripten/eventloop.h>

namespace platform::kits {

TimedWorker::TimedWorker() = default;

TimedWorker::~TimedWorker() { Stop(); }

void TimedWorker::Post(double delaySeconds, Task task) {
  if (stopping_) return;
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  queue_.push({Clock::now() + delay, nextOrder_++, std::move(task)});
  Arm();
}

void TimedWorker::Stop() {
  stopping_ = true;
  if (timer_) emscripten_clear_timeout(timer_);
  timer_ = 0;
  queue_ = {};
}

// One page timer at a time, set for the earliest task; when it fires it runs every task due and sets
// the next.
void TimedWorker::Arm() {
  if (timer_) emscripten_clear_timeout(timer_);
  timer_ = 0;
  if (stopping_ || queue_.empty()) return;
  const double waitMs = std::max(0.0, std::chrono::duration<double, std::milli>(queue_.top().due - Clock::now()).count());
  timer_ = emscripten_set_timeout(
      [](void* data) {
        auto& worker = *static_cast<TimedWorker*>(data);
        worker.timer_ = 0;
        worker.Run();
      },
      waitMs, this);
}

void TimedWorker::Run() {
  while (!stopping_ && !queue_.empty() && queue_.top().due <= Clock::now()) {
    Task task = std::move(const_cast<Entry&>(queue_.top()).task);
    queue_.pop();
    task();
  }
  Arm();
}

}  // namespace platform::kits
