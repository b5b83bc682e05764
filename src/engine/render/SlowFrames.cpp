/*
 * Keeps a running count of slow frames over a ring of flags, once the settling frames have passed.
 */
#include "engine/render/SlowFrames.h"

namespace platform::render {

bool SlowFrames::Note(double frameMs) {
  if (settling_ > 0) {
    --settling_;
    return false;
  }
  const bool slow = frameMs > kSlowMs;
  // The slot still holds the oldest flag, which leaves the count as the new one enters.
  count_ = count_ - (slow_[next_] ? 1 : 0) + (slow ? 1 : 0);
  slow_[next_] = slow;
  next_ = (next_ + 1) % kWindow;
  return count_ >= kRun;
}

}  // namespace platform::render
