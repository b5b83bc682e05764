#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world-space views. The
// values live in the world's transform table, in the object's slot; this is the object's view of them.
// Every change marks the subtree's world matrices stale and tells the systems following moved objects.
#include "engine/base/Math.h"
#include "engine/core/TransformTable.h"


namespace platform {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(SceneObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  /// The parent's transform, or null at a root.
  Transform* parent() const;

  Vec3 localPosition() const { return table_.local(slot_).position; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return table_.local(slot_).rotation; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return table_.local(slot_).scale; }
  void SetLocalScale(Vec3 s);
  /// Local Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation()); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  /// World Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  /// Scale of the whole chain of parents, per axis (rotations ignored).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kWorldForward; }
  Vec3 right() const { return rotation() * kWorldRight; }
  Vec3 up() const { return rotation() * kWorldUp; }

  /// Moves by `delta` along the object's own axes (Space::Self) or the world's axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees about the object's own axes or the world's axes.
  void Rotate(Vec3 degrees, Space space = Space::Self);
  /// Rotates by `degrees` about `axis`, given in the object's own frame or the world's.
  void RotateAbout(Vec3 axis, float degrees, Space space = Space::Self);
  /// Turns the forward axis towards `target` (a world position), with up near `up`.
  void PointAt(Vec3 target, Vec3 up = kWorldUp);

  /// Object-to-world matrix.
  glm::mat4 localToWorld() const { return table_.World(slot_); }
  glm::mat4 localMatrix() const { return table_.LocalMatrix(slot_); }
  /// Maps a point from the object's frame to the world.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

private:
  friend class World;

  SceneObject& owner_;
  TransformTable& table_;
  uint32_t slot_;  // the owner's slot, which a pooled object changes when it is placed again
};

}  // namespace platform
