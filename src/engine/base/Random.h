#pragma once
// The engine's seedable random numbers; a headless run with a fixed seed is reproducible.
#include "engine/base/Math.h"

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
  explicit Random(uint32_t seed = 1) : engine_(seed), seed_(seed) {}
  void Seed(uint32_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  /// The seed given last.
  uint32_t seed() const { return seed_; }

  /// A whole number in [min, max): the upper end is excluded; min when the range is empty.
  int Range(int min, int max);
  /// A real number in [min, max]: both ends included.
  float Range(float min, float max);
  /// A real number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  /// A point in the unit disc, uniformly.
  Vec2 InsideUnitCircle();

private:
  std::mt19937 engine_;
  uint32_t seed_;
};

}  // namespace platform
