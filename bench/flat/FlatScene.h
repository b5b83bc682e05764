#pragma once
// The stress scene's numbers and shapes, shared by the two flat programs (FlatLoad.h on the collision library,
// bench/bound on grids of its own): its enemy cars, coins and rocks, spawn distances, physics rate, the parts of
// a car, the two hit effects, and the exact overlap tests of its yaw-only trigger volumes.
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace velkaro_flat {

constexpr float kStep = 0.02f;                      // seconds
constexpr float kPlayerSpeed = 12;                  // units per second
constexpr float kCarSpeedLow = 10, kCarSpeedHigh = 12;
constexpr float kTurnRate = 120;                    // degrees per second at full steering
constexpr float kChaseAngleHigh = 30;               // degrees
constexpr float kSensorHeight = 0.2f, kSensorSpread = 1.6f, kSensorLength = 4;  // units
constexpr glm::vec3 kCarHalf{0.84f, 0.45f, 1.63f};  // the car's trigger box
constexpr float kCarBoxHeight = 0.574f;             // its centre above the car's position
constexpr float kItemRadius = 1.1f;
constexpr glm::vec3 kObstacleHalf{1.1f, 0.8f, 0.9f};
constexpr float kCarNearest = 40, kCarFarthest = 300, kItemNearest = 20, kItemFarthest = 450;
constexpr int kParts = 16;
constexpr int kFrontWheels = 2;
constexpr float kWheelSteer = 30;                   // degrees
constexpr float kWheelSpin = 720;                   // degrees per second

// A car's parts in tree order: root, base, chassis, body, cabin, two head lights, tail light, then four wheels
// (on the base), each with the wheel object that spins.
constexpr std::array<int, kParts> kParent{-1, 0, 1, 2, 2, 2, 2, 2, 1, 8, 1, 10, 1, 12, 1, 14};
constexpr std::array<int, 4> kWheels{8, 10, 12, 14};

// The game's two hit effects: a spark and a dust puff, each a two-key colour and alpha gradient.
struct EffectKind {
  float lifetime, speed, spread, startSize, endSize;  // seconds, units per second, degrees, units, units
  glm::vec4 startColor, endColor;
};
constexpr std::array<EffectKind, 2> kEffectKinds{{
    {0.4f, 6, 80, 0.25f, 0.05f, {1, 0.9f, 0.4f, 1}, {1, 0.3f, 0.1f, 0}},
    {0.6f, 2, 80, 0.4f, 0.08f, {0.7f, 0.7f, 0.65f, 1}, {0.4f, 0.4f, 0.4f, 0}},
}};

// A trigger volume, yaw-only like every volume of the scene: a box (radius 0) or a sphere.
struct Solid {
  glm::vec3 centre{0};
  glm::vec3 half{0};
  float radius = 0;
  float cosYaw = 1, sinYaw = 0;
  int bit = 0;
};

struct Car {
  glm::vec3 position{0};
  float yaw = 0;  // degrees
  float speed = 0;
  float chaseAngle = 0;
  float steer = 0;
  float spin = 0;
};

inline glm::vec3 Forward(float yaw) { return {std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))}; }

// Point `p` in the frame of a yaw-only solid.
inline glm::vec3 Local(const Solid& solid, glm::vec3 p) {
  const glm::vec3 d = p - solid.centre;
  return {solid.cosYaw * d.x - solid.sinYaw * d.z, d.y, solid.sinYaw * d.x + solid.cosYaw * d.z};
}

inline bool SphereTouchesBox(const Solid& sphere, const Solid& box) {
  const glm::vec3 local = Local(box, sphere.centre);
  const glm::vec3 nearest = glm::clamp(local, -box.half, box.half);
  const glm::vec3 gap = local - nearest;
  return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

// Two yaw-only boxes: their heights overlap and no axis of either separates them on the ground plane.
inline bool BoxesTouch(const Solid& a, const Solid& b) {
  if (std::abs(a.centre.y - b.centre.y) > a.half.y + b.half.y) return false;
  const glm::vec2 d{b.centre.x - a.centre.x, b.centre.z - a.centre.z};
  const std::array<glm::vec2, 4> axes{glm::vec2{a.cosYaw, -a.sinYaw}, glm::vec2{a.sinYaw, a.cosYaw},
                                      glm::vec2{b.cosYaw, -b.sinYaw}, glm::vec2{b.sinYaw, b.cosYaw}};
  auto reach = [](const Solid& s, glm::vec2 axis) {
    return s.half.x * std::abs(axis.x * s.cosYaw - axis.y * s.sinYaw) +
           s.half.z * std::abs(axis.x * s.sinYaw + axis.y * s.cosYaw);
  };
  for (glm::vec2 axis : axes) {
    if (std::abs(glm::dot(d, axis)) > reach(a, axis) + reach(b, axis)) return false;
  }
  return true;
}

inline bool Touch(const Solid& a, const Solid& b) {
  if (a.radius > 0 && b.radius > 0) {
    const glm::vec3 d = a.centre - b.centre;
    return glm::dot(d, d) <= (a.radius + b.radius) * (a.radius + b.radius);
  }
  if (a.radius > 0) return SphereTouchesBox(a, b);
  if (b.radius > 0) return SphereTouchesBox(b, a);
  return BoxesTouch(a, b);
}

}  // namespace velkaro_flat
