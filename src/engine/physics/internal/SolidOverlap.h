#pragma once
// Closed-form overlap tests of boxes and spheres, for the trigger pairs of a step: the same answer as a contact
// generation run to depth zero, without building contact points. They read the small records that casts read
// (BulletShapes.h), which sit side by side by slot, rather than the colliders. Internal to the physics folder.
#include "BulletShapes.h"

namespace platform::physics {

/// True when SolidsOverlap can judge the two solids (each a box or a sphere).
inline bool HasExactOverlapTest(const RaySolid& a, const RaySolid& b) {
  return a.kind != RaySolid::Kind::Other && b.kind != RaySolid::Kind::Other;
}

/// Whether the two solids share a point at their poses; touching surfaces count. Both must pass
/// HasExactOverlapTest.
bool SolidsOverlap(const RaySolid& a, const RaySolid& b);

}  // namespace platform::physics
