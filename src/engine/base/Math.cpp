#include "engine/base/Math.h"

#include <cmath>

namespace platform {

namespace {

// glm::angleAxis for a unit axis, without the sine and cosine of a zero turn (most turns of a car's
// parts are about one axis): sin(+-0) is +-0 and cos(0) is 1, so the bits are the same.
Quat TurnAbout(float radians, Vec3 axis) {
  if (radians == 0) return Quat(1, axis * (radians * 0.5f));
  return glm::angleAxis(radians, axis);
}

}  // namespace

Quat QuatFromEuler(Vec3 degrees) {
  Vec3 r = glm::radians(degrees);
  Quat yaw = TurnAbout(r.y, kWorldUp);
  Quat pitch = TurnAbout(r.x, kWorldRight);
  Quat roll = TurnAbout(r.z, kWorldForward);
  return glm::normalize(yaw * pitch * roll);
}

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of yaw * pitch * roll: read pitch from the rotated forward's height, then yaw and roll.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Columns are the rotated axes: m[0] right, m[1] up, m[2] forward.
  float sinPitch = glm::clamp(-m[2].y, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2].x, m[2].z);
    roll = std::atan2(m[0].y, m[1].y);
  } else {
    // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
    yaw = std::atan2(-m[0].z, m[0].x);
    roll = 0;
  }
  Vec3 degrees = glm::degrees(Vec3(pitch, yaw, roll));
  return {WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z)};
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped = 0;
  return wrapped;
}

float DeltaAngle(float a, float b) {
  float delta = WrapDegrees(b - a);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + DeltaAngle(a, b) * t;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  axis = glm::normalize(axis);
  Vec3 f = from - axis * glm::dot(from, axis);
  Vec3 t = to - axis * glm::dot(to, axis);
  if (glm::length(f) < 1e-6f || glm::length(t) < 1e-6f) return 0;
  f = glm::normalize(f);
  t = glm::normalize(t);
  float angle = glm::degrees(std::acos(glm::clamp(glm::dot(f, t), -1.0f, 1.0f)));
  // In the left-handed frame a turn from +Z to +X about +Y is positive: cross(+Z, +X) = +Y.
  float side = glm::dot(glm::cross(f, t), axis);
  return side < 0 ? -angle : angle;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(kWorldForward, f);
  if (glm::length(r) < 1e-6f) r = kWorldRight;
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace platform
