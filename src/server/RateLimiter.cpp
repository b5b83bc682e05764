/*
 * Allow divides the time by 60 and clears all counts when that quotient changes.
 */
#include "RateLimiter.h"

namespace platform::server {

bool RateLimiter::Allow(const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  if (now / 60 != window_) {
    window_ = now / 60;
    counts_.clear();
  }
  return ++counts_[address] <= perMinute_;
}

}  // namespace platform::server
