#include "engine/kits/TimedWorker.h"

#include <emscripten/eventloop.h>

namespace platform::kits {

// One page timer at a time, set for the earliest task; when it fires it runs every task due and sets
// the next.
struct TimedWorker::Waiting {
  long timer = 0;  // 0: none
  void Arm(TimedWorker& worker);
};

TimedWorker::TimedWorker() : waiting_(std::make_unique<Waiting>()) {}

TimedWorker::~TimedWorker() { Stop(); }

// No thread of its own: the tasks run on the page's.
std::thread::id TimedWorker::ThreadId() const { return {}; }

void TimedWorker::Post(double delaySeconds, Task task) {
  if (stopping_) return;
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  queue_.push({Clock::now() + delay, nextOrder_++, std::move(task)});
  waiting_->Arm(*this);
}

void TimedWorker::Stop() {
  stopping_ = true;
  if (waiting_->timer) emscripten_clear_timeout(waiting_->timer);
  waiting_->timer = 0;
  queue_ = {};
}

void TimedWorker::Waiting::Arm(TimedWorker& worker) {
  if (timer) emscripten_clear_timeout(timer);
  timer = 0;
  if (worker.stopping_ || worker.queue_.empty()) return;
  const double waitMs =
      std::max(0.0, std::chrono::duration<double, std::milli>(worker.queue_.top().due - Clock::now()).count());
  timer = emscripten_set_timeout(
      [](void* data) {
        auto& worker = *static_cast<TimedWorker*>(data);
        worker.waiting_->timer = 0;
        worker.Run();
      },
      waitMs, &worker);
}

void TimedWorker::Run() {
  while (!stopping_ && !queue_.empty() && queue_.top().due <= Clock::now()) {
    Task task = std::move(const_cast<Entry&>(queue_.top()).task);
    queue_.pop();
    task();
  }
  waiting_->Arm(*this);
}

}  // namespace platform::kits
