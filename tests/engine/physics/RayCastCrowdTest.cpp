// Casts through a crowd of scenery and bodies spread over many of the casts' cells and three layers, near and far
// from the origin, huge and small, before and after they move: every hit must be the nearest that a plain test
// of each collider finds.
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CollisionWorld.h"

namespace platform::physics {
namespace {

struct Solid {
  bool ball;
  glm::vec3 centre;
  glm::vec3 half;  // a box's half extents; a ball's radius in x
  ColliderId id;
  float yaw = 0;   // radians about +Y; every fifth box is turned
  glm::quat Turn() const { return glm::angleAxis(yaw, glm::vec3(0, 1, 0)); }
};

// Where the ray enters the solid, or nothing (also when it starts inside or on it).
std::optional<float> Entry(const Solid& s, glm::vec3 from, glm::vec3 unit, float length) {
  if (s.ball) {
    const glm::vec3 offset = from - s.centre;
    const float along = glm::dot(offset, unit), beyond = glm::dot(offset, offset) - s.half.x * s.half.x;
    if (beyond <= 0 || along * along - beyond < 0) return std::nullopt;
    const float t = -along - std::sqrt(along * along - beyond);
    return t >= 0 && t <= length ? std::optional(t) : std::nullopt;
  }
  // The box's own frame, where it is aligned with the axes.
  from = s.centre + glm::inverse(s.Turn()) * (from - s.centre);
  unit = glm::inverse(s.Turn()) * unit;
  if (glm::all(glm::lessThanEqual(glm::abs(from - s.centre), s.half))) return std::nullopt;
  float enter = 0, leave = length;
  for (int axis = 0; axis < 3; ++axis) {
    if (unit[axis] == 0) {
      if (std::abs(from[axis] - s.centre[axis]) > s.half[axis]) return std::nullopt;
      continue;
    }
    float a = (s.centre[axis] - s.half[axis] - from[axis]) / unit[axis];
    float b = (s.centre[axis] + s.half[axis] - from[axis]) / unit[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

TEST(RayCastCrowd, EveryCastFindsTheNearestColliderAcrossCellsAndMoves) {
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  CollisionWorld world;
  std::vector<Solid> solids;
  for (int i = 0; i < 600; ++i) {
    Solid s{i % 2 == 0, {uniform(-60, 60), uniform(-20, 20), uniform(-60, 60)}, glm::vec3(uniform(0.2f, 3)), {}};
    if (s.ball) s.half = glm::vec3(s.half.x);
    if (!s.ball && i % 5 == 1) s.yaw = uniform(0, 6.2f);
    if (i % 50 == 0) s.half *= 25.0f;                                   // spans a great many cells
    if (i % 97 == 0) s.centre += glm::vec3(3e7f, 0, 0);                  // beyond the cells' numbers
    if (i % 5 == 0) s.centre = glm::round(s.centre / 8.0f) * 8.0f;      // on cell corners
    ColliderDesc desc;
    desc.shape = s.ball ? ColliderShape(Sphere{{0, 0, 0}, s.half.x}) : ColliderShape(Box{{0, 0, 0}, s.half});
    desc.owner = static_cast<std::uint64_t>(i + 1);
    desc.bodyOwner = i % 4 == 1 ? desc.owner : 0;  // bodies sit in a grid of their own
    desc.layer = i % 3;  // a nearer hit on one layer shortens the walk of the next
    s.id = world.Add(desc, Pose{s.centre, s.Turn()});
    solids.push_back(s);
  }
  auto castAll = [&](int rays, glm::vec3 offset = glm::vec3(0)) {
    int hits = 0;
    for (int r = 0; r < rays; ++r) {
      glm::vec3 from = offset + glm::vec3{uniform(-70, 70), uniform(-25, 25), uniform(-70, 70)};
      glm::vec3 unit = glm::normalize(glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
      if (r % 4 == 0) unit = glm::vec3(0), unit[r / 4 % 3] = r % 8 == 0 ? 1.0f : -1.0f;  // along an axis
      if (r % 12 == 0) from = glm::round(from / 8.0f) * 8.0f;                          // along cell walls
      if (r % 40 == 0) from = {3e7f - 5, 0, 0}, unit = {1, 0, 0};                       // among the far ones
      const float length = r % 3 == 0 ? uniform(0.5f, 6) : uniform(20, 200);
      std::optional<float> nearest;
      for (const Solid& s : solids)
        if (std::optional<float> t = Entry(s, from, unit, length); t && (!nearest || *t < *nearest)) nearest = t;
      const RayResult hit = world.RayCast(from, unit, length);
      EXPECT_EQ(hit.hit, nearest.has_value()) << "ray " << r;
      if (!nearest || !hit.hit) continue;
      ++hits;
      EXPECT_NEAR(hit.distance, *nearest, 2e-3f * std::max(1.0f, *nearest)) << "ray " << r;
    }
    return hits;
  };
  EXPECT_GT(castAll(3000), 500);
  for (Solid& s : solids) {
    s.centre += glm::vec3(uniform(-9, 9), uniform(-2, 2), uniform(-9, 9));
    world.SetPose(s.id, s.centre, s.Turn());
  }
  EXPECT_GT(castAll(3000), 500);
  // The crowd travels over new ground, a third of it leaving and coming back each time: cells empty and fill,
  // and the grid's tables grow and shed their emptied cells between casts.
  glm::vec3 travelled(0);
  for (int round = 0; round < 8; ++round) {
    const glm::vec3 drift{uniform(20, 40), 0, uniform(-10, 10)};
    travelled += drift;
    for (size_t i = 0; i < solids.size(); ++i) {
      Solid& s = solids[i];
      s.centre += drift + glm::vec3(uniform(-3, 3), uniform(-1, 1), uniform(-3, 3));
      if (i % 3 != size_t(round) % 3) {
        world.SetPose(s.id, s.centre, s.Turn());
        continue;
      }
      ASSERT_TRUE(world.Remove(s.id));
      ColliderDesc desc;
      desc.shape = s.ball ? ColliderShape(Sphere{{0, 0, 0}, s.half.x}) : ColliderShape(Box{{0, 0, 0}, s.half});
      desc.owner = static_cast<std::uint64_t>(i + 1);
      desc.bodyOwner = i % 4 == 1 ? desc.owner : 0;
      desc.layer = static_cast<int>(i % 3);
      s.id = world.Add(desc, Pose{s.centre, s.Turn()});
    }
    EXPECT_GT(castAll(400, travelled), 50) << "round " << round;
  }
}

}  // namespace
}  // namespace platform::physics
