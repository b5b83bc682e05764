/*
 * Turns world-space requests into edits of one local pose in the world's table. World setters
 * convert through the parent's current world values and end in the local setters, so the table
 * receives only local changes. Reads go back to the table, so a read after a set is current.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace platform {

Transform::Transform(SceneObject& owner)
    : owner_(owner), table_(owner.world().transforms()), slot_(owner.id().index) {}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) { table_.SetLocalPosition(slot_, p); }

void Transform::SetLocalRotation(Quat q) { table_.SetLocalRotation(slot_, glm::normalize(q)); }

void Transform::SetLocalScale(Vec3 s) { table_.SetLocalScale(slot_, s); }

Vec3 Transform::position() const { return table_.Position(slot_); }

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  // The parent's inverse matrix undoes its scale too: under an unrotated parent at x = 10 with
  // scale 2, world x = 14 is stored as 2.
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const { return table_.Rotation(slot_); }

void Transform::SetRotation(Quat world) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse must stand on the left.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale() : localScale();
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(table_.World(slot_) * glm::vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(table_.Inverse(slot_) * glm::vec4(world, 1)); }

void Transform::Translate(Vec3 delta, Space space) {
  // Only the rotation is applied, so the object's scale does not change the distance moved.
  Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  SetPosition(position() + worldDelta);
}

void Transform::Rotate(Vec3 degrees, Space space) {
  Quat turn = QuatFromEuler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left, for the world's.
    SetLocalRotation(localRotation() * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAbout(Vec3 axis, float degrees, Space space) {
  Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self) {
    SetLocalRotation(localRotation() * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::PointAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - position(), up)); }

}  // namespace platform
