#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::Changed() { owner_.world().NoteMoved(owner_); }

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

void Transform::RecomputeWorld() const {
  const Transform* p = parent();
  world_ = p ? p->CachedWorld() * localMatrix() : localMatrix();
  worldStale_ = false;
  inverseStale_ = true;
}

const glm::mat4& Transform::CachedInverse() const {
  const glm::mat4& world = CachedWorld();
  if (inverseStale_) {
    inverse_ = glm::inverse(world);
    inverseStale_ = false;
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
