#pragma once
// Exact ray tests against the scene's yaw-only trigger volumes: the analytic ray–sphere solution and the
// slab test in the box's own frame. A ray that starts inside a volume or on it does not hit it, as the game's
// casts do not.
#include "flat/FlatScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkaro_bound {

using velkaro_flat::Solid;

constexpr float kNoHit = std::numeric_limits<float>::infinity();

/// Distance along the unit direction `dir` from `from` at which the ray first meets `solid`, if that is
/// within `length`; kNoHit otherwise.
inline float RayDistance(const Solid& solid, glm::vec3 from, glm::vec3 dir, float length) {
  if (solid.radius > 0) {
    const glm::vec3 m = from - solid.centre;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - solid.radius * solid.radius;
    if (c <= 0 || b > 0) return kNoHit;
    const float disc = b * b - c;
    if (disc < 0) return kNoHit;
    const float t = -b - std::sqrt(disc);
    return t <= length ? t : kNoHit;
  }
  const glm::vec3 o = velkaro_flat::Local(solid, from);
  const glm::vec3 d{solid.cosYaw * dir.x - solid.sinYaw * dir.z, dir.y, solid.sinYaw * dir.x + solid.cosYaw * dir.z};
  float enter = -kNoHit, leave = length;
  for (int axis = 0; axis < 3; ++axis) {
    const float h = solid.half[axis];
    if (d[axis] == 0) {
      if (std::abs(o[axis]) > h) return kNoHit;
      continue;
    }
    const float inverse = 1 / d[axis];
    float near = (-h - o[axis]) * inverse, far = (h - o[axis]) * inverse;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return kNoHit;
  }
  return enter > 0 ? enter : kNoHit;
}

/// How far a solid reaches from its centre on the ground plane, for the grids.
inline float GroundReach(const Solid& solid) {
  return solid.radius > 0 ? solid.radius : std::sqrt(solid.half.x * solid.half.x + solid.half.z * solid.half.z);
}

}  // namespace velkaro_bound
