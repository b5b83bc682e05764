#pragma once
// Closed-form overlap tests of boxes and spheres, for the trigger pairs of a step: the same answer as a contact
// generation run to depth zero, without building contact points. Internal to the physics folder.
#include <btBulletCollisionCommon.h>

namespace platform::physics {

/// True when SolidsOverlap can judge the two shapes (each a box or a sphere).
bool HasExactOverlapTest(const btCollisionShape& a, const btCollisionShape& b);

/// Whether the two objects' solids share a point at their world poses; touching surfaces count. Both shapes must
/// pass HasExactOverlapTest.
bool SolidsOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace platform::physics
