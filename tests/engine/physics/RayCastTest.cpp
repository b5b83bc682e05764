/*
 * Builds small collision worlds by hand, casts rays through them and compares the results with
 * values that can be worked out on paper. Colliders go in through the Add and AddShape helpers or
 * as a ColliderDesc with its own Pose, and the casts mostly run without a Step in between, so the
 * tests also need a collider to be visible to rays as soon as it is added. Positions are compared
 * within a tolerance, while a miss is compared exactly against a zeroed record. The last two tests
 * leave rays aside and check how the world refuses stale ids and unusable shape data.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/WorldHelpers.h"

namespace platform::physics {
namespace {

using testing::Add;
using testing::AddShape;
using testing::BoxAt;
using testing::Moved;

// Both directions have length 1, so a distance along them reads directly as a difference of
// coordinates; the opposite ways are written -kDown and -kForward.
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// Checks the components one by one, so a failure names the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A miss must leave nothing behind in the record. MasksSelectLayers depends on this: it reads
// owner without looking at hit and takes 0 to mean that nothing was struck.
void ExpectZeroedMiss(const RayResult& hit) {
  EXPECT_FALSE(hit.hit);
  EXPECT_EQ(hit.point, glm::vec3(0.0f));
  EXPECT_EQ(hit.normal, glm::vec3(0.0f));
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_TRUE(hit.collider.IsEmpty());
  EXPECT_EQ(hit.owner, 0u);
  EXPECT_EQ(hit.object, 0u);
}

TEST(RayCast, HitRecordOfABox) {
  CollisionWorld world;
  const ColliderId box = Add(world, {.position = {0, 0, 10}, .halfExtents = {1, 1, 1}, .owner = 7});
  // The direction is three units long on purpose. Distance and reach must count world units, not
  // multiples of the direction: the near face lies at 10 - 1 = 9, and a cast that forgot to
  // normalise would report 3.
  const RayResult hit = world.RayCast({0, 0.5f, 0}, kForward * 3.0f, 20);
  ASSERT_TRUE(hit.hit);
  ExpectNear(hit.point, {0, 0.5f, 9});
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.owner, 7u);
  // No bodyOwner was given, so it stays 0 and the object falls back to the collider's owner.
  EXPECT_EQ(hit.object, 7u);
}

TEST(RayCast, ObjectIsTheBodyOwnerWhenThereIsABody) {
  CollisionWorld world;
  Add(world, {.position = {0, 0, 5}, .owner = 11, .bodyOwner = 10});
  // Three units to the side with half extents of 0.5, so neither ray can meet the other box.
  Add(world, {.position = {3, 0, 5}, .owner = 12});
  const RayResult ofBody = world.RayCast({0, 0, 0}, kForward, 20);
  EXPECT_EQ(ofBody.owner, 11u);
  EXPECT_EQ(ofBody.object, 10u);
  const RayResult ofScenery = world.RayCast({3, 0, 0}, kForward, 20);
  EXPECT_EQ(ofScenery.owner, 12u);
  EXPECT_EQ(ofScenery.object, 12u);
}

TEST(RayCast, MissGivesAZeroedRecord) {
  CollisionWorld world;
  Add(world, {.position = {0, 0, 10}});
  // The default box reaches 0.5 each way, so its near face is at z 9.5, beyond a reach of 5.
  ExpectZeroedMiss(world.RayCast({0, 0, 0}, kForward, 5));          // too short
  ExpectZeroedMiss(world.RayCast({0, 0, 0}, -kForward, 50));        // the other way
  ExpectZeroedMiss(world.RayCast({0, 0, 0}, glm::vec3(0.0f), 50));  // no direction
  ExpectZeroedMiss(world.RayCast({0, 0, 0}, kForward, 0));
  ExpectZeroedMiss(world.RayCast({0, 0, 0}, kForward, NAN));
}

// Hostile numbers reach casts as NaN or infinite poses: each is a miss at once, neither an endless walk
// through the grid nor a plane hit at a NaN point.
TEST(RayCast, NonFiniteRaysMissAtOnce) {
  CollisionWorld world;
  Add(world, {.position = {0, 0, 10}});
  AddShape(world, Plane{0.0f}, {0, -1, 0});
  // These two hits show that box and plane are within reach of ordinary rays. Without them the
  // misses below could pass merely because nothing stood in the way.
  ASSERT_TRUE(world.RayCast({0, 0, 0}, kForward, 50).hit);
  ASSERT_TRUE(world.RayCast({0, 0, 0}, kDown, 50).hit);
  const float inf = INFINITY;
  // Origin, direction and length are spoiled in turn, with the rest of each ray left usable, so
  // that a check missing for one of them shows up by itself.
  const struct {
    glm::vec3 origin, direction;
    float length;
  } cases[] = {
      {{NAN, 0, 0}, kForward, 50}, {{0, NAN, 0}, kDown, 50},  {{0, 0, -inf}, kForward, 50},
      {{0, 0, 0}, {0, NAN, 1}, 50}, {{0, 0, 0}, {inf, 0, 1}, 50}, {{0, 0, 0}, kForward, inf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.origin.x << "," << c.origin.y << "," << c.origin.z << " along "
                                    << c.direction.x << "," << c.direction.y << "," << c.direction.z << " for "
                                    << c.length);
    ExpectZeroedMiss(world.RayCast(c.origin, c.direction, c.length));
  }
}

TEST(RayCast, MasksSelectLayers) {
  CollisionWorld world(/*ignoreRaysLayer=*/2);
  Add(world, {.position = {0, 0, 2}, .owner = 1, .layer = 2});  // nearest, on the ignore-rays layer
  Add(world, {.position = {0, 0, 4}, .owner = 2, .layer = 5});
  Add(world, {.position = {0, 0, 6}, .owner = 3, .layer = 0});
  // The layer given to the constructor is taken out of the default mask by its bit: layer 2 clears
  // 1 << 2.
  EXPECT_EQ(world.DefaultRayMask(), kAllLayers & ~(1u << 2));

  struct Case {
    LayerBits mask;
    std::uint64_t owner;  // 0: no hit
  };
  // The nearest collider whose layer bit is in the mask wins. Bits 5 and 0 together pass over the
  // box at z 2 and give owner 2 at z 4; bit 0 alone reaches owner 3 at z 6. Naming bit 2 outright
  // still finds the ignore-rays box, since that layer is left out by default and not barred from
  // casts. Bit 9 has no collider and an empty mask selects none.
  const Case cases[] = {
      {kAllLayers, 1}, {1u << 5 | 1u, 2}, {1u, 3}, {1u << 2, 1}, {1u << 9, 0}, {0u, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask " + std::to_string(c.mask));
    EXPECT_EQ(world.RayCast({0, 0, 0}, kForward, 20, c.mask).owner, c.owner);
  }
  EXPECT_EQ(world.RayCast({0, 0, 0}, kForward, 20).owner, 2u) << "the default mask skips the ignore-rays layer";
}

TEST(RayCast, FromInsideAConvexColliderSeesOnlyWhatLiesBeyond) {
  CollisionWorld world;
  const ColliderShape shapes[] = {Box{{0, 0, 0}, {1, 1, 1}}, Sphere{{0, 0, 0}, 1}, Capsule{{0, 0, 0}, 0.5f, 3}};
  for (const ColliderShape& shape : shapes) {
    SCOPED_TRACE("shape " + std::to_string(shape.index()));
    const ColliderId inner = AddShape(world, shape, {0, 0, 0}, 1);
    // The ray starts inside the shape and is long enough to leave it, so it crosses the far
    // surface on its way out. That crossing must not count as a hit.
    EXPECT_FALSE(world.RayCast({0, 0.2f, 0}, kForward, 3).hit);
    const ColliderId beyond = Add(world, {.position = {0, 0, 5}, .owner = 2});
    const RayResult hit = world.RayCast({0, 0.2f, 0}, kForward, 10);
    EXPECT_EQ(hit.collider, beyond);
    // The near face of the box beyond is at 5 - 0.5 = 4.5, measured from the ray's start and not
    // from where it leaves the inner shape.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Both go before the next shape is tried; a box left over at z 5 would compete with the new
    // one for the same hit.
    world.Remove(inner);
    world.Remove(beyond);
  }
}

TEST(RayCast, SpheresAndCapsulesAreRound) {
  CollisionWorld world;
  // The shape's own centre adds to the position, which puts the middle of the sphere at (0, 1,
  // 10). The ray at height 2 therefore runs 1 above it and meets the surface sqrt(4 - 1) = 1.732
  // before the middle. The normal is that offset divided by the radius: (-1.732, 1, 0) / 2.
  AddShape(world, Sphere{{0, 1, 0}, 2}, {0, 0, 10});
  AddShape(world, Capsule{{0, 0, 0}, 1, 4}, {10, 0, 10});
  const float x = std::sqrt(4.0f - 1.0f);  // a ray 1 unit off the sphere's centre
  const RayResult sphere = world.RayCast({-10, 2, 10}, {1, 0, 0}, 20);
  ExpectNear(sphere.point, {-x, 2, 10});
  ExpectNear(sphere.normal, {-x / 2, 0.5f, 0});
  // The capsule's height includes its round ends: 4 in all gives a tip at y 2. Were the radius
  // added on top, the hit would be at y 3.
  const RayResult capTop = world.RayCast({10, 10, 10}, kDown, 20);  // tip of the capsule: height 4 tip to tip
  ExpectNear(capTop.point, {10, 2, 10});
}

// The edges of boxes and spheres: a ray that grazes a face, an edge or the outline of a sphere hits it and
// one that passes just beside it misses; the reach of a ray ends where its length does.
TEST(RayCast, EdgesOfBoxesAndSpheresAndTheEndOfTheRay) {
  CollisionWorld world;
  const glm::quat eighthTurn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  ColliderDesc turned;
  turned.shape = Box{{0, 0, 0}, {1, 1, 1}};
  world.Add(turned, Pose{{20, 0, 10}, eighthTurn});  // its near edge points at -z, 10 - sqrt(2) from the origin row
  Add(world, {.position = {0, 0, 10}, .halfExtents = {1, 1, 1}});
  AddShape(world, Sphere{{0, 0, 0}, 1}, {10, 0, 10});
  // Turned by 45 degrees, the box reaches as far as half its diagonal, sqrt(2), so the edge is met
  // at about 8.586 and not at 9.
  const float edge = 10 - std::sqrt(2.0f);
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float length;
    bool hit;
    float distance;
    glm::vec3 normal;
  };
  // An empty normal means that none is expected in particular, as on an edge, where either face's
  // normal would do. The diagonal ray goes from (-4, 5, 5) to the top front edge at (0, 1, 9),
  // four units along each axis, hence sqrt(3 * 16) = sqrt(48). The last ray passes at x 21.5, just
  // outside the turned box's reach of 20 + 1.414.
  const Case cases[] = {
      {"along the top face, just inside", {0, 0.999f, 0}, kForward, 20, true, 9, {0, 0, -1}},
      {"along the top face, just above", {0, 1.001f, 0}, kForward, 20, false, 0, {}},
      {"onto an edge, diagonally", {-4, 5, 5}, {1, -1, 1}, 20, true, std::sqrt(48.0f), {}},
      {"from behind", {0, 0, 20}, -kForward, 20, true, 9, {0, 0, 1}},
      {"ending just short of the box", {0, 0, 0}, kForward, 8.99f, false, 0, {}},
      {"ending just past the face", {0, 0, 0}, kForward, 9.01f, true, 9, {0, 0, -1}},
      {"past the sphere's outline", {10, 1.001f, 0}, kForward, 20, false, 0, {}},
      {"through the sphere's centre", {10, 0, 0}, kForward, 20, true, 9, {0, 0, -1}},
      {"down onto the sphere", {10, 5, 10}, kDown, 20, true, 4, {0, 1, 0}},
      {"onto the turned box's edge", {20, 0, 0}, kForward, 20, true, edge, {}},
      {"beside the turned box", {21.5f, 0, 0}, kForward, 20, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RayResult hit = world.RayCast(c.origin, c.direction, c.length);
    ASSERT_EQ(hit.hit, c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The directions in the table need not have length 1, so they are normalised before being
    // multiplied by a distance in world units.
    ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance);
    if (c.normal != glm::vec3(0)) ExpectNear(hit.normal, c.normal);
    // Checked for the edge hits as well, where the direction of the normal is left open but its
    // length is not.
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
  }
}

TEST(RayCast, ScaleAppliesToShapeAndCentre) {
  CollisionWorld world;
  ColliderDesc desc;
  desc.shape = Box{{0, 1, 0}, {0.5f, 0.5f, 0.5f}};
  // The scale multiplies the centre and the half extents alike: the middle goes to y 1 * 3 = 3 and
  // the half height to 0.5 * 3 = 1.5. Along x the half width becomes 0.5 * 2 = 1, which gives the
  // hit at -1 below. The z scale is negative, and rays at z 0 must still meet the box.
  world.Add(desc, Pose{{0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 3, -2}});  // box spans y 1.5 .. 4.5
  ExpectNear(world.RayCast({0, 10, 0}, kDown, 20).point, {0, 4.5f, 0});
  ExpectNear(world.RayCast({0, -10, 0}, -kDown, 20).point, {0, 1.5f, 0});
  ExpectNear(world.RayCast({-10, 3, 0}, {1, 0, 0}, 20).point, {-1, 3, 0});
}

TEST(RayCast, RotationTurnsShapeAndCentre) {
  CollisionWorld world;
  ColliderDesc desc;
  desc.shape = Box{{0, 0, 2}, {0.5f, 0.5f, 1}};
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // +Z turns to +X
  // The turn carries the centre from (0, 0, 2) to (2, 0, 0) and lays the long side along x, so the
  // box covers x 1 to 3. The second ray runs down the z axis, where the box would be if its centre
  // had not turned with it.
  world.Add(desc, Pose{{0, 0, 0}, quarterTurn});
  ExpectNear(world.RayCast({10, 0, 0}, {-1, 0, 0}, 20).point, {3, 0, 0});
  EXPECT_FALSE(world.RayCast({0, 0, 10}, -kForward, 20).hit);
}

TEST(RayCast, PlaneIsHitFromAboveAndBelow) {
  CollisionWorld world;
  // The plane's height is its own 0.5 plus the position's 1. The position's x and z make no
  // difference, as a plane has no borders: the rays at (3, 7) are far from (100, -40).
  AddShape(world, Plane{0.5f}, {100, 1, -40});
  const RayResult above = world.RayCast({3, 10, 7}, kDown, 100);
  ExpectNear(above.point, {3, 1.5f, 7});
  ExpectNear(above.normal, {0, 1, 0});
  const RayResult below = world.RayCast({3, -10, 7}, -kDown, 100);
  ExpectNear(below.point, {3, 1.5f, 7});
  // The normal faces the side the ray comes from, so it flips for a cast from below.
  ExpectNear(below.normal, {0, -1, 0});
  EXPECT_FALSE(world.RayCast({3, 10, 7}, kForward, 100).hit);
}

TEST(RayCast, ATurnedPlaneIsAWall) {
  CollisionWorld world;
  ColliderDesc desc;
  desc.shape = Plane{};
  world.Add(desc, Pose{{0, 0, 5}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))});  // up turns to -Z
  const RayResult hit = world.RayCast({2, 3, 0}, kForward, 20);
  ExpectNear(hit.point, {2, 3, 5});
  ExpectNear(hit.normal, {0, 0, -1});
  // Runs parallel to the wall, which the same plane would have stopped had it stayed level.
  EXPECT_FALSE(world.RayCast({2, 3, 0}, kDown, 20).hit);
}

TEST(RayCast, HeightFieldGivesTheGroundHeight) {
  // 3 x 3 samples, 2 units apart, centred on (12, 1, 22): a slope rising 1 unit per unit along +X, then a ridge.
  HeightField field{3, 3, 2.0f, {0, 2, 4, 0, 2, 4, 0, 2, 0}};
  CollisionWorld world;
  AddShape(world, field, {12, 1, 22});
  struct Case {
    float x, z, height;
  };
  // The last case tells which way a cell is split. Its corners are 2 and 4 at z 22, then 2 and 0
  // at z 24. The diagonal from (14, 22) to (12, 24) gives (4 + 2) / 2 + 1 = 4, whereas the other
  // one would give (2 + 0) / 2 + 1 = 2.
  const Case cases[] = {
      {10, 20, 1},    // first sample
      {12, 20, 3},    // a sample on the slope
      {11, 21, 2},    // between samples on the slope
      {13.5f, 21, 4.5f},
      {13, 23, 4},    // a cell's middle lies on its diagonal from (x + 1, z) to (x, z + 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.z));
    const RayResult hit = world.RayCast({c.x, 50, c.z}, kDown, 100);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.point.y, c.height, 1e-3f);
  }
  ExpectNear(world.RayCast({11, 50, 21}, kDown, 100).normal, glm::normalize(glm::vec3(-1, 1, 0)));
  EXPECT_FALSE(world.RayCast({9, 50, 21}, kDown, 100).hit) << "outside the grid";
}

TEST(RayCast, TriangleMeshIsHitFromEitherSide) {
  TriangleMesh ramp{{{0, 0, 0}, {4, 0, 0}, {4, 2, 4}, {0, 2, 4}}, {0, 1, 2, 0, 2, 3}};
  CollisionWorld world;
  AddShape(world, ramp, {0, 0, 0});
  // The ramp's height is half of z. The point (2, 2) lies right on the edge shared by the two
  // triangles, so this also checks that no ray slips through between them.
  EXPECT_NEAR(world.RayCast({2, 10, 2}, kDown, 20).point.y, 1.0f, 1e-3f);
  EXPECT_NEAR(world.RayCast({2, -10, 3}, -kDown, 20).point.y, 1.5f, 1e-3f);
}

TEST(RayCast, DisabledAndRemovedCollidersAreNeverHit) {
  CollisionWorld world;
  const ColliderId front = Add(world, {.position = {0, 0, 3}, .owner = 1});
  const ColliderId back = Add(world, {.position = {0, 0, 6}, .owner = 2});
  // Disabling keeps the collider and its id, so it can come back at its old place further down;
  // removing the other one is final.
  ASSERT_TRUE(world.SetEnabled(front, false));
  EXPECT_EQ(world.RayCast({0, 0, 0}, kForward, 20).owner, 2u);
  ASSERT_TRUE(world.Remove(back));
  EXPECT_FALSE(world.RayCast({0, 0, 0}, kForward, 20).hit);
  ASSERT_TRUE(world.SetEnabled(front, true));
  EXPECT_EQ(world.RayCast({0, 0, 0}, kForward, 20).owner, 1u);
}

TEST(RayCast, SeesAMoveBeforeTheNextStep) {
  CollisionWorld world;
  const ColliderId box = Add(world, {.position = {0, 0, 5}});
  world.Step();
  // The Step before this has settled the box at its first place. With no Step after the move, a
  // cast must find nothing at the old place and the box at the new one.
  ASSERT_TRUE(Moved(world, box, {20, 0, 5}));
  EXPECT_FALSE(world.RayCast({0, 0, 0}, kForward, 20).hit);
  EXPECT_TRUE(world.RayCast({20, 0, 0}, kForward, 20).hit);
}

TEST(CollisionWorld, StaleIdsAreRefusedHarmlessly) {
  CollisionWorld world;
  const ColliderId first = Add(world, {});
  ASSERT_TRUE(world.Remove(first));
  const ColliderId reused = Add(world, {.owner = 2});
  // The freed slot is used again, so the slot alone can't tell the two ids apart. The rest of the
  // id has to differ, or the stale one would act on the new collider.
  EXPECT_EQ(reused.slot, first.slot);
  for (ColliderId id : {first, ColliderId{}, ColliderId{99, 1}}) {
    EXPECT_FALSE(world.Contains(id));
    EXPECT_FALSE(world.Remove(id));
    EXPECT_FALSE(Moved(world, id, {1, 1, 1}));
    EXPECT_FALSE(world.SetEnabled(id, false));
    EXPECT_EQ(world.Owner(id), 0u);
  }
  // The refused calls must not have touched the collider that now sits in the stale id's slot.
  EXPECT_TRUE(world.Contains(reused));
  EXPECT_EQ(world.Owner(reused), 2u);
  EXPECT_EQ(world.ColliderCount(), 1u);
}

TEST(CollisionWorld, UnusableShapeDataIsRefusedWithAnError) {
  std::vector<std::string> errors;
  // The listener writes into a local vector by reference, so it must be removed before the test
  // returns. That is why the fatal check comes after the clean-up and the loop uses a check that
  // doesn't stop the test.
  const int listener = log::AddListener([&](std::string_view level, std::string_view line) {
    if (level == "error") errors.emplace_back(line);
  });
  log::SetConsole(false);
  // In order: a grid one sample wide has no cell; 2 x 2 needs four samples and gets three; the
  // spacing is zero; two indices make no triangle; index 3 is past the three vertices; the mesh is
  // empty.
  const ColliderShape bad[] = {
      HeightField{1, 3, 1.0f, {0, 0, 0}},
      HeightField{2, 2, 1.0f, {0, 0, 0}},
      HeightField{2, 2, 0.0f, {0, 0, 0, 0}},
      TriangleMesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
      TriangleMesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}},
      TriangleMesh{},
  };
  CollisionWorld world;
  for (const ColliderShape& shape : bad) EXPECT_TRUE(AddShape(world, shape, {0, 0, 0}, 42).IsEmpty());
  log::SetConsole(true);
  log::RemoveListener(listener);
  EXPECT_EQ(world.ColliderCount(), 0u);
  // One error per shape, in the order of the table, which is what lets errors[1] stand for the
  // grid with three samples.
  ASSERT_EQ(errors.size(), std::size(bad));
  EXPECT_NE(errors[1].find("object 42"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("got 3"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace platform::physics
