/*
 * Hands part 1 of a piece of work to a sleeping helper thread while the caller runs part 0; the
 * two meet through `busy_` under one mutex.
 */
#include "TwoThreads.h"

#include <cassert>

#include "engine/base/Platform.h"

namespace platform::physics {

void TwoThreads::SetCount(int count) {
  const bool wanted = count > 1 && ThisPlatform().threads;
  if (wanted == helper_.joinable()) return;
  if (wanted) {
    // Reset before the thread starts, since an earlier stop left it true and Serve would return at
    // once.
    stop_ = false;
    helper_ = std::thread([this] { Serve(); });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  helper_.join();
}

void TwoThreads::Run(int parts, const std::function<void(int)>& part) {
  assert(parts <= count());
  if (parts < 2) {
    if (parts == 1) part(0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    part_ = &part;
    busy_ = true;
  }
  wake_.notify_one();
  part(0);
  // `part_` points at the caller's function, so Run stays until the helper has finished with it.
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
}

void TwoThreads::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stop_; });
    if (stop_) return;
    lock.unlock();
    (*part_)(1);
    lock.lock();
    busy_ = false;
    done_.notify_one();
  }
}

}  // namespace platform::physics
