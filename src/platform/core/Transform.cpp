/*
 * Stores each pose relative to the parent and works out world values on demand. The setters change
 * a local value and call Changed, which marks the cached matrix stale and notifies the world but
 * visits no children. CachedWorld later climbs to the root and compares stamps, so a moved
 * ancestor is noticed at the next read. World-space setters convert through the parent, then use
 * the local ones.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

namespace {
// Stamps in use start at 1, leaving 0 to mean never built or no parent.
uint64_t lastStamp = 0;  // main thread only, like every transform
}

void Transform::Changed() {
  localChanged_ = true;
  owner_.world().NoteMoved(owner_);
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  Changed();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Changed();
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

const glm::mat4& Transform::CachedWorld() const {
  const Transform* p = parent();
  // Must run before the parent's stamp is read, as it may renew that stamp.
  const glm::mat4* parentWorld = p ? &p->CachedWorld() : nullptr;
  const uint64_t parentStamp = p ? p->worldStamp_ : 0;
  // A child built against parent stamp 5 gets 6; the parent moves and becomes 7, so 7 != 5
  // rebuilds the child. No two transforms share a stamp, so a new parent shows too.
  if (localChanged_ || worldStamp_ == 0 || parentStamp != parentStamp_) {
    world_ = parentWorld ? *parentWorld * localMatrix() : localMatrix();
    parentStamp_ = parentStamp;
    worldStamp_ = ++lastStamp;
    localChanged_ = false;
  }
  return world_;
}

const glm::mat4& Transform::CachedInverse() const {
  const glm::mat4& world = CachedWorld();
  if (inverseStamp_ != worldStamp_) {
    inverse_ = glm::inverse(world);
    inverseStamp_ = worldStamp_;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

// Multiplies scales per axis and ignores rotation, so a turned, unevenly scaled parent makes it
// differ from the matrix.
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(CachedWorld() * glm::vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(CachedInverse() * glm::vec4(world, 1)); }

void Transform::Translate(Vec3 delta, Space space) {
  Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  SetPosition(position() + worldDelta);
}

void Transform::Rotate(Vec3 degrees, Space space) {
  Quat turn = QuatFromEuler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAbout(Vec3 axis, float degrees, Space space) {
  Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::PointAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - position(), up)); }

}  // namespace platform
