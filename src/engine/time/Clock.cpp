/*
 * Advances real and scaled time together; a negative duration counts as zero but still begins a
 * frame.
 */
#include "engine/time/Clock.h"

namespace platform {

void Clock::BeginFrame(float realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  ++frame_;
  realDelta_ = realSeconds;
  frameDelta_ = realSeconds * scale_;
  realTime_ += realSeconds;
  time_ += frameDelta_;
}

}  // namespace platform
