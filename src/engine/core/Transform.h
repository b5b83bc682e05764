#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world-space views.
// Every change tells the world that the object and its subtree moved, so only moved objects are
// synchronised with physics and rendering. World matrices are cached and recomputed only when read
// after a change of the object or of a parent.
#include "engine/base/Math.h"


namespace platform {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  /// The parent's transform, or null at a root.
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  /// Local Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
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
  glm::mat4 localToWorld() const { return CachedWorld(); }
  glm::mat4 localMatrix() const;
  /// Maps a point from the object's frame to the world.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

private:
  friend class World;
  void Changed();
  const glm::mat4& CachedWorld() const {
    if (worldStale_) RecomputeWorld();
    return world_;
  }
  void RecomputeWorld() const;
  const glm::mat4& CachedInverse() const;

  SceneObject& owner_;
  // The matrices below as last computed, and whether they still hold. A change marks the matrices of the
  // whole subtree stale (the world's moved-object walk does it), so a stale matrix always has stale ones
  // below it and a read recomputes only the stale part of the chain above, top-down, with the same
  // arithmetic as a walk up the chain would do. The flags sit first: the walk reads them and nothing else.
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable glm::mat4 world_{1};
  mutable glm::mat4 inverse_{1};
};

}  // namespace platform
