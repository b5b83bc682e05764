#pragma once
// Collider components: a shape in the object's local frame, solid or a trigger. The object's layer
// decides what it meets. Trigger pairs are reported to the components of both objects, once per
// physics step (OnTriggerEntered on the first step of an overlap, OnTriggerStayed on every step).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform {

class Collider : public Component {
public:
  bool isTrigger = false;
  /// Centre of the shape in the object's local frame.
  Vec3 center{0, 0, 0};
};

/// A box of `size` (full extents) in the object's local frame.
class BoxCollider : public Collider {
public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;
};

/// A capsule along the local Y axis.
class CapsuleCollider : public Collider {
public:
  float radius = 0.5f;
  float height = 2;
};

/// A flat, unbounded ground at its object's height.
class GroundPlane : public Collider {};

/// Uneven ground: heights on a regular grid centred on the object, `cellSize` apart.
class HeightGround : public Collider {
public:
  int columns = 2;
  int rows = 2;
  float cellSize = 1;
  /// rows × columns heights, row by row.
  std::vector<float> heights;
};

/// Marks an object as a kinematic body: its colliders and those below it report hits as this object.
class PhysicsBody : public Component {
public:
  /// Moves the body's object to `position` (world), as the physics step will see it.
  void MovePosition(Vec3 position);
};

}  // namespace platform
