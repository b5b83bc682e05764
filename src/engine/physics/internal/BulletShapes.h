#pragma once
// Builds Bullet shapes from collider shapes. Internal to the physics folder: nothing outside it sees Bullet.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShapes.h"

namespace platform::physics {

/// A Bullet shape and the data it reads from (Bullet keeps pointers into `heights`, `vertices` and `indices`).
/// A plane has no Bullet shape: the world handles planes itself.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;   // empty for a plane or unusable data
  glm::vec3 offset{0.0f};                    // from the pose to the shape's origin, local and scaled; units
  std::string error;                         // what was wrong with the data; empty when it was usable
  std::vector<float> heights;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

/// Builds `shape` at `scale` (negative components count as positive).
BuiltShape BuildShape(const ColliderShape& shape, glm::vec3 scale);

/// True when `worldPoint` lies inside or on the object's box, sphere or capsule; false for every other shape.
bool InsideSolid(const btCollisionObject& object, const btVector3& worldPoint);

/// Where a ray enters a solid: the distance from its origin (units) and the surface normal there (world).
struct RayEntry {
  btScalar distance = 0;
  btVector3 normal{0, 0, 0};
};

/// What a ray test of a box or sphere reads, kept apart from Bullet's object and shape so that a cast reads one
/// small record per candidate instead of following pointers through both.
struct RaySolid {
  enum class Kind : unsigned char { Box, Sphere, Other };
  btTransform pose = btTransform::getIdentity();  // the object's world transform, kept equal to it
  btVector3 half{0, 0, 0};                        // a box's half extents, margin included
  btScalar radius = 0;                            // a sphere's
  Kind kind = Kind::Other;                        // Other: no closed-form test, ask Bullet
};

/// The record of `object`'s shape and pose as they stand.
RaySolid RaySolidOf(const btCollisionObject& object);
/// Where the ray from `origin` along the unit `direction`, `length` units long, enters the box or sphere, or
/// nothing when it misses it or starts inside or on it (and for Kind::Other).
std::optional<RayEntry> ExactRayEntry(const RaySolid& solid, const btVector3& origin, const btVector3& direction,
                                      btScalar length);

}  // namespace platform::physics
