#pragma once
// Collider components: a shape in the object's local frame, solid or a trigger. The object's layer
// (when the collider is enabled) decides what it meets. Trigger pairs are reported to the components
// of both objects once per physics step: OnTriggerEntered on the first step of an overlap,
// OnTriggerStayed on every step of it. A pair is reported only when one side belongs to a physics
// body (a PhysicsBody on the object or above it): colliders without one are scenery.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderShapes.h"

#include <vector>

namespace platform::physics {
class PhysicsSystem;
}

namespace platform {

class Collider : public Component {
public:
  bool isTrigger = false;
  /// Centre of the shape in the object's local frame.
  Vec3 center{0, 0, 0};

  void OnEnabled() override;
  void OnDisabled() override;
  /// The shape in the object's local frame.
  virtual physics::ColliderShape Shape() const = 0;
  /// The collider's id in the current physics system; empty while disabled.
  physics::ColliderId id() const { return id_; }

private:
  friend class physics::PhysicsSystem;
  physics::ColliderId id_;
  uint64_t systemSerial_ = 0;
};

/// A box of `size` (full extents) in the object's local frame.
class BoxCollider : public Collider {
public:
  Vec3 size{1, 1, 1};
  physics::ColliderShape Shape() const override { return physics::Box{center, size * 0.5f}; }
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;
  physics::ColliderShape Shape() const override { return physics::Sphere{center, radius}; }
};

/// A capsule along the local Y axis, `height` from tip to tip.
class CapsuleCollider : public Collider {
public:
  float radius = 0.5f;
  float height = 2;
  physics::ColliderShape Shape() const override { return physics::Capsule{center, radius, height}; }
};

/// A flat, unbounded ground at its object's height.
class GroundPlane : public Collider {
public:
  physics::ColliderShape Shape() const override { return physics::Plane{center.y}; }
};

/// Uneven ground: heights on a regular grid centred on the object, `cellSize` apart.
class HeightGround : public Collider {
public:
  int columns = 2;
  int rows = 2;
  float cellSize = 1;
  /// rows × columns heights, row by row.
  std::vector<float> heights;
  physics::ColliderShape Shape() const override { return physics::HeightField{columns, rows, cellSize, heights}; }
};

/// Marks an object as a kinematic body: its colliders and those below it report as parts of it.
class PhysicsBody : public Component {
public:
  /// Moves the body's object to `position` (world); the next physics step sees it there.
  void MovePosition(Vec3 position);
};

}  // namespace platform
