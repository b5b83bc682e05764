#pragma once
// Builds Bullet shapes from collider shapes. Internal to the physics folder: nothing outside it sees Bullet.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include "platform/physics/ColliderShapes.h"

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

/// True for the shapes that ExactRayEntry computes in closed form (boxes and spheres).
bool HasExactRayTest(const btCollisionShape& shape);
/// Where the ray from `origin` along the unit `direction`, `length` units long, enters the object's box or sphere,
/// or nothing when it misses it or starts inside or on it.
std::optional<RayEntry> ExactRayEntry(const btCollisionObject& object, const btVector3& origin,
                                      const btVector3& direction, btScalar length);

}  // namespace platform::physics
