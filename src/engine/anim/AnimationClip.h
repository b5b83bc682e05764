#pragma once
// A keyframe clip from "assets/animations/<name>.json": curves on the transform (position, Euler
// rotation, scale), on colours (material "_Color"/"_EmissionColor", UI image or text colour), on UI
// alpha and on image fill, each addressed by a child path relative to the animated object.
#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace platform::anim {

struct Keyframe {
  float time = 0;    // seconds from the clip's start
  float value = 0;
};

/// One animated number: `property` of the object at `path` ("" is the animated object itself).
/// Properties: "position.x|y|z", "rotation.x|y|z" (degrees), "scale.x|y|z", "color.r|g|b|a",
/// "emission.r|g|b", "alpha", "fill".
struct Curve {
  std::string path;
  std::string property;
  std::vector<Keyframe> keys;  // by time; linear between keys, held before the first and after the last

  float Evaluate(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<Curve> curves;
};

}  // namespace platform::anim
