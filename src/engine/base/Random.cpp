#include "engine/base/Random.h"

#include <cmath>

namespace platform {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Our own mapping rather than a distribution: the standard ones differ between libraries,
  // and a recorded run must replay the same on every build.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(uint64_t(engine_()) * span >> 32));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // 2^32 - 1 steps, so both ends can come out.
  double unit = double(engine_()) / double(0xffffffffu);
  return float(double(min) + (double(max) - double(min)) * unit);
}

Vec2 Random::InsideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  float radius = std::sqrt(Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace platform
