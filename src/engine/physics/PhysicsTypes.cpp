/*
 * Puts three colliders, two kinds of ground and the physics body into the type registry, each
 * under a string name and all but the body with fields bound by member pointer.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace platform::physics {

void RegisterPhysicsTypes() {
  // The strings stand apart from the C++ names: renaming a member does not change the name it is
  // registered under.
  types()
      .Add<BoxCollider>("BoxCollider")
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  types()
      .Add<SphereCollider>("SphereCollider")
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  types()
      .Add<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height);
  types().Add<GroundPlane>("GroundPlane").Field("center", &GroundPlane::center);
  types()
      .Add<HeightGround>("HeightGround")
      .Field("center", &HeightGround::center)
      .Field("columns", &HeightGround::columns)
      .Field("rows", &HeightGround::rows)
      .Field("cellSize", &HeightGround::cellSize)
      .Field("heights", &HeightGround::heights);
  // Added without fields, so only the type's name is registered here.
  types().Add<PhysicsBody>("PhysicsBody");
}

}  // namespace platform::physics
