/*
 * Finds a curve's value by scanning its time-ordered keys for the first pair around the time.
 */
#include "engine/anim/AnimationClip.h"

namespace platform::anim {

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    if (time <= b.time) {
      float span = b.time - a.time;
      // Keys (0, 0) and (0.5, 1) at time 0.25 give t 0.5 and value 0.5.
      float t = span > 0 ? (time - a.time) / span : 1;
      return a.value + (b.value - a.value) * t;
    }
  }
  return keys.back().value;
}

}  // namespace platform::anim
