#pragma once
// What a ray cast against the scene's colliders found.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

namespace platform {
class Collider;
}

namespace platform::physics {

struct RayHit {
  bool hit = false;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  /// The collider hit, or empty.
  Ref<Collider> collider;
  /// The object of the physics body that owns the collider or, without one, of the collider itself.
  ObjectRef object;
};

}  // namespace platform::physics
