#pragma once
// Vector and rotation types of the engine. World frame: Y up, Z forward, X right (left-handed);
// a positive rotation about +Y (yaw) turns from +Z towards +X, i.e. to the right.
#include <climits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// a + b, held at the int range's ends instead of wrapping: coin and score totals never turn negative.
constexpr int SaturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

/// Linear RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kWorldUp{0, 1, 0};
inline constexpr Vec3 kWorldForward{0, 0, 1};
inline constexpr Vec3 kWorldRight{1, 0, 0};

/// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
Quat QuatFromEuler(Vec3 degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& rotation);
/// Angle in [0, 360).
float WrapDegrees(float degrees);
/// Interpolates from angle `a` to `b` (degrees) along the shorter arc; `t` is clamped to [0, 1].
float LerpAngle(float a, float b, float t);
/// Signed difference b - a in (-180, 180].
float DeltaAngle(float a, float b);
/// Signed angle in degrees from `from` to `to` about `axis` (both projected on the plane of `axis`).
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// Rotation whose forward (+Z) looks along `forward` with up near `up`.
Quat LookRotation(Vec3 forward, Vec3 up = kWorldUp);

}  // namespace platform
