// Whether a trigger pair counts as overlapping, for the box and sphere pairings the game's triggers use: touching
// and grazing solids, rotated boxes whose bounding boxes meet while the boxes do not, and containment. The
// expected values are those the world gave when it judged pairs by Bullet's contact generation.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CollisionWorld.h"

namespace platform::physics {
namespace {

// How far a cube of half size 1 reaches sideways once turned by 45 degrees, used to place solids
// just inside or outside that reach.
constexpr float kRoot2 = 1.41421356f;

glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::quat kLevel{1, 0, 0, 0};
constexpr glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

struct Solid {
  ColliderShape shape;
  glm::vec3 position{0.0f};
  glm::quat rotation = kLevel;
};

Solid CubeOf(float half, glm::vec3 position, glm::quat rotation = kLevel) {
  return {Box{{0, 0, 0}, glm::vec3(half)}, position, rotation};
}
Solid BallOf(float radius, glm::vec3 position) { return {Sphere{{0, 0, 0}, radius}, position}; }

struct OverlapCase {
  std::string name;
  Solid a;  // a trigger on a body
  Solid b;  // a scenery trigger
  bool overlapping;
};

// Gives each case a world of its own with one possible pair, so the step's count can be compared
// with 1. Only the first collider has a body: two scenery triggers would not be reported to each
// other, and the pair would not be judged as intended. Overlaps are found by Step, so nothing can
// be read before it.
bool Overlapping(const OverlapCase& c) {
  CollisionWorld world;
  ColliderDesc a{.shape = c.a.shape, .owner = 1, .bodyOwner = 1, .trigger = true};
  ColliderDesc b{.shape = c.b.shape, .owner = 2, .trigger = true};
  world.Add(a, {c.a.position, c.a.rotation});
  world.Add(b, {c.b.position, c.b.rotation});
  world.Step();
  return world.LastStep().overlapping == 1;
}

TEST(TriggerOverlap, BoxAndSpherePairsOverlapExactly) {
  // Where bounding boxes meet but solids may not, the numbers decide. The cube at (1.3, 0, 1.3)
  // has its near corner at (0.8, 0.8), 1.131 along the diagonal and past the turned face at 1; at
  // 1.2 the corner is at 0.99 and cuts in. A ball at (1.3, 1.3) is 0.424 from the edge, within its
  // radius of 0.5, and at (1.4, 1.4) it is 0.566 away. For the crossed ridges no face normal of
  // either box separates the two; that takes the axis across both edges.
  const std::vector<OverlapCase> cases = {
      {"boxes face to face, touching", CubeOf(1, {}), CubeOf(1, {2, 0, 0}), true},
      {"boxes a hair apart", CubeOf(1, {}), CubeOf(1, {2.001f, 0, 0}), false},
      {"boxes sunk into each other", CubeOf(1, {}), CubeOf(1, {1.9f, 0.5f, 0}), true},
      {"turned box's corner reaching in", CubeOf(1, {}, Turn(45, kY)), CubeOf(0.5f, {kRoot2 + 0.45f, 0, 0}), true},
      {"turned box's corner short of it", CubeOf(1, {}, Turn(45, kY)), CubeOf(0.5f, {kRoot2 + 0.55f, 0, 0}), false},
      {"bounding boxes meet, turned face apart", CubeOf(1, {}, Turn(45, kY)), CubeOf(0.5f, {1.3f, 0, 1.3f}), false},
      {"turned face grazed by a corner", CubeOf(1, {}, Turn(45, kY)), CubeOf(0.5f, {1.2f, 0, 1.2f}), true},
      {"crossed ridges apart", CubeOf(1, {}, Turn(45, kZ)), CubeOf(1, {0, 2 * kRoot2 + 0.01f, 0}, Turn(45, kX)),
       false},
      {"crossed ridges cutting", CubeOf(1, {}, Turn(45, kZ)), CubeOf(1, {0, 2 * kRoot2 - 0.01f, 0}, Turn(45, kX)),
       true},
      {"small box inside a turned big one", CubeOf(2, {}, Turn(30, kY)), CubeOf(0.2f, {0.5f, 0.3f, -0.4f}), true},
      {"ball touching a face", CubeOf(1, {}), BallOf(1, {2, 0, 0}), true},
      {"ball a hair off a face", CubeOf(1, {}), BallOf(1, {2.001f, 0, 0}), false},
      {"ball on a box's edge", CubeOf(1, {}), BallOf(0.5f, {1.3f, 1.3f, 0}), true},
      {"ball in the corner of the bounding box", CubeOf(1, {}), BallOf(0.5f, {1.4f, 1.4f, 0}), false},
      {"ball beside a turned box's face", CubeOf(1, {}, Turn(45, kY)), BallOf(0.5f, {1.1f, 0, 1.1f}), false},
      {"ball against a turned box's corner", CubeOf(1, {}, Turn(45, kY)), BallOf(0.5f, {1.85f, 0, 0}), true},
      {"ball inside a box", CubeOf(1, {}), BallOf(0.3f, {0.2f, -0.1f, 0.4f}), true},
      {"box inside a ball", BallOf(2, {}), CubeOf(0.2f, {0.5f, 0, 0}), true},
      {"balls touching", BallOf(1, {}), BallOf(1, {0, 0, 2}), true},
      {"balls a hair apart", BallOf(1, {}), BallOf(1, {0, 0, 2.001f}), false},
      {"ball inside a ball", BallOf(2, {}), BallOf(0.5f, {0.5f, 0.5f, 0}), true},
  };
  // Cases don't depend on each other, so a failing one is named and the rest still run.
  for (const OverlapCase& c : cases) EXPECT_EQ(Overlapping(c), c.overlapping) << c.name;
}

}  // namespace
}  // namespace platform::physics
