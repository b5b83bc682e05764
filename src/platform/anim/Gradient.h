#pragma once
// A colour over a 0..1 parameter: colour keys and alpha keys, linear between keys.
#include "platform/core/Math.h"

#include <vector>

namespace platform::anim {

struct GradientColorKey {
  float time = 0;
  Color color;
};

struct GradientAlphaKey {
  float time = 0;
  float alpha = 1;
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  /// The colour at `t` in [0, 1]; white and opaque without keys.
  Color Evaluate(float t) const;
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace platform::anim
