/*
 * Builds small collision worlds, steps them and checks which pairs are reported, in what order and
 * at what cost. Changes made between steps, such as a move, removal, switch or new layer mask,
 * show up in the reports of the next step. The first tests follow one car and one item through
 * such changes. Later ones take pair rules and shapes from tables, and the last compares a large
 * field with a plain overlap count.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CollisionWorld.h"
#include "engine/physics/WorldHelpers.h"

namespace platform::physics {
namespace {

using testing::Add;
using testing::BoxAt;
using testing::Moved;

// Reports as "owner-owner kind", which reads like the expected story of a test.
std::vector<std::string> Reports(CollisionWorld& world) {
  std::vector<std::string> lines;
  // Each call steps the world once, so calling this just to discard the lines still turns a new
  // overlap into an old one.
  for (const Contact& contact : world.Step())
    lines.push_back(std::to_string(world.Owner(contact.a)) + "-" + std::to_string(world.Owner(contact.b)) +
                    (contact.kind == ContactKind::Entered ? " entered" : " stayed"));
  return lines;
}

using Lines = std::vector<std::string>;

// A car: a trigger box on its own body (owner 1), and an item: a scenery trigger (owner 2).
class TriggerContacts : public ::testing::Test {
protected:
  static constexpr glm::vec3 kAway{10, 0, 0};
  CollisionWorld world;
  // The initialisers use `world`, so it has to be declared first. The car is added before the item
  // and gets the smaller id, which is why the reports read "1-2".
  ColliderId car = Add(world, {.position = kAway, .owner = 1, .bodyOwner = 1, .trigger = true});
  ColliderId item = Add(world, {.position = {0, 0, 0}, .owner = 2, .trigger = true});
};

TEST_F(TriggerContacts, EntryOnceThenAStayEveryStep) {
  EXPECT_EQ(Reports(world), Lines{});
  Moved(world, car, {0.8f, 0, 0});
  EXPECT_EQ(Reports(world), (Lines{"1-2 entered", "1-2 stayed"}));
  for (int step = 0; step < 3; ++step) {
    // Moves through x 0.7, 0.6 and 0.5. The boxes reach 0.5 each way, so they overlap up to a
    // distance of 1.
    Moved(world, car, {0.7f - 0.1f * static_cast<float>(step), 0, 0});
    EXPECT_EQ(Reports(world), Lines{"1-2 stayed"});
  }
  EXPECT_EQ(Reports(world), Lines{"1-2 stayed"}) << "a pair at rest still stays";
  EXPECT_EQ(world.LastStep().overlapping, 1);
}

TEST_F(TriggerContacts, SeparatedPairLeavesAndEntersAgain) {
  Moved(world, car, {0.5f, 0, 0});
  Reports(world);
  Moved(world, car, {1.2f, 0, 0});
  // At 1.2 the boxes are apart, and the separation itself is not reported.
  EXPECT_EQ(Reports(world), Lines{});
  EXPECT_EQ(world.LastStep().overlapping, 0);
  Moved(world, car, {0.9f, 0, 0});
  EXPECT_EQ(Reports(world), (Lines{"1-2 entered", "1-2 stayed"}));
}

TEST_F(TriggerContacts, RemovedInTheMiddleOfAContact) {
  Moved(world, car, {0.5f, 0, 0});
  Reports(world);
  world.Remove(item);
  EXPECT_EQ(Reports(world), Lines{});
  const ColliderId replacement = Add(world, {.position = {0, 0, 0}, .owner = 3, .trigger = true});
  // The new item takes over the freed slot, so telling it from the old partner needs more than the
  // slot number.
  EXPECT_EQ(replacement.slot, item.slot);
  EXPECT_EQ(Reports(world), (Lines{"1-3 entered", "1-3 stayed"})) << "a reused slot is a new partner";
}

TEST_F(TriggerContacts, DisabledInTheMiddleOfAContact) {
  Moved(world, car, {0.5f, 0, 0});
  Reports(world);
  world.SetEnabled(item, false);
  EXPECT_EQ(Reports(world), Lines{});
  Moved(world, car, {0.4f, 0, 0});
  EXPECT_EQ(Reports(world), Lines{}) << "moving against a disabled collider";
  world.SetEnabled(item, true);
  // The car moved to 0.4 while the item was off; switching it on again counts as a fresh entry
  // although the item never moved.
  EXPECT_EQ(Reports(world), (Lines{"1-2 entered", "1-2 stayed"}));
}

TEST_F(TriggerContacts, AddedBetweenStepsTakesPartFromTheNextStep) {
  Moved(world, car, {0.5f, 0, 0});
  Reports(world);
  Add(world, {.position = {0.5f, 0, 0.5f}, .owner = 3, .bodyOwner = 3});  // a solid car
  Add(world, {.position = {0, 0.6f, 0}, .owner = 4, .trigger = true});
  // 2-4 is missing although those boxes are only 0.6 apart: both are scenery, and a pair needs at
  // least one body.
  EXPECT_EQ(Reports(world), (Lines{"1-2 stayed", "1-3 entered", "1-3 stayed", "1-4 entered", "1-4 stayed",
                                   "2-3 entered", "2-3 stayed", "3-4 entered", "3-4 stayed"}));
}

TEST_F(TriggerContacts, LayerMaskChangeSplitsAndRejoinsAPair) {
  Moved(world, car, {0.5f, 0, 0});
  Reports(world);
  // Layer 0 now meets nothing. Neither collider moves, so the mask alone must end the pair, and
  // restoring it must bring the pair back as new.
  world.SetLayerMask(0, 0);
  EXPECT_EQ(Reports(world), Lines{});
  world.SetLayerMask(0, kAllLayers);
  EXPECT_EQ(Reports(world), (Lines{"1-2 entered", "1-2 stayed"}));
}

struct PairCase {
  const char* name;
  BoxAt first;
  BoxAt second;
  bool reported;
};

// A pair is reported when at least one side is a trigger, at least one has a body, the two are not
// parts of the same body, and their layers meet.
TEST(Contacts, WhichPairsAreReported) {
  const PairCase cases[] = {
      {"two triggers", {.owner = 1, .bodyOwner = 1, .trigger = true}, {.owner = 2, .trigger = true}, true},
      {"two triggers with bodies", {.owner = 1, .bodyOwner = 1, .trigger = true},
       {.owner = 2, .bodyOwner = 2, .trigger = true}, true},
      {"solid car in a trigger", {.owner = 1, .bodyOwner = 1}, {.owner = 2, .trigger = true}, true},
      {"trigger car on solid scenery", {.owner = 1, .bodyOwner = 1, .trigger = true}, {.owner = 2}, true},
      {"two solids", {.owner = 1, .bodyOwner = 1}, {.owner = 2, .bodyOwner = 2}, false},
      {"scenery in scenery", {.owner = 1, .trigger = true}, {.owner = 2, .trigger = true}, false},
      {"parts of one body", {.owner = 1, .bodyOwner = 1, .trigger = true}, {.owner = 2, .bodyOwner = 1}, false},
      {"layers apart", {.owner = 1, .bodyOwner = 1, .trigger = true, .layer = 3}, {.owner = 2, .trigger = true},
       false},
      {"layers that meet", {.owner = 1, .bodyOwner = 1, .trigger = true, .layer = 4}, {.owner = 2, .trigger = true},
       true},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld world;
    // Clears bit 0 in layer 3's mask, so layer 3 no longer meets layer 0, while layer 4 keeps its
    // default.
    world.SetLayerMask(3, kAllLayers & ~1u);
    Add(world, c.first);
    BoxAt second = c.second;
    // Places the second box so that it overlaps the first in every case, leaving the outcome to
    // the pair rules alone.
    second.position = {0.5f, 0.2f, 0};
    Add(world, second);
    EXPECT_EQ(Reports(world), (c.reported ? Lines{"1-2 entered", "1-2 stayed"} : Lines{}));
  }
}

struct ShapeCase {
  const char* name;
  ColliderShape shape;
  glm::vec3 position;
  bool overlaps;  // with a trigger box of half extent 0.5 at the origin
};

TEST(Contacts, OverlapsOfEveryShapeWithATriggerBox) {
  HeightField bump{5, 5, 1.0f, std::vector<float>(25, 0.0f)};
  bump.heights[3 * 5 + 3] = 1;  // a peak at local (1, 1, 1); the cells around sample (0, 0) are flat
  const TriangleMesh floor{{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}};
  // Most cases sit just inside or outside the limit. The sphere at (0.9, 0.9) is 0.566 from the
  // box's edge at (0.5, 0.5), more than its radius of 0.5. The capsule's 2 is its full height: at
  // y 1.45 its lower end is at 0.45, below the box's top. A plane fills everything beneath it, so
  // one at y 20 still overlaps. The peak lands at (0, -0.4, 0), inside the box.
  const ShapeCase cases[] = {
      {"box", Box{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, {0.9f, 0, 0}, true},
      {"box apart", Box{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, {1.1f, 0, 0}, false},
      {"box off centre", Box{{-0.3f, 0, 0}, {0.5f, 0.5f, 0.5f}}, {1.2f, 0, 0}, true},
      {"sphere", Sphere{{0, 0, 0}, 0.5f}, {0.95f, 0, 0}, true},
      {"sphere near the corner", Sphere{{0, 0, 0}, 0.5f}, {0.9f, 0.9f, 0}, false},
      {"capsule", Capsule{{0, 0, 0}, 0.3f, 2}, {0, 1.45f, 0}, true},
      {"capsule above", Capsule{{0, 0, 0}, 0.3f, 2}, {0, 1.6f, 0}, false},
      {"plane below", Plane{0}, {0, -0.45f, 0}, true},
      {"plane under", Plane{0}, {0, -0.55f, 0}, false},
      {"plane far above", Plane{0}, {0, 20, 0}, true},
      {"height field peak", bump, {-1, -1.4f, -1}, true},
      {"height field flat part", bump, {1.5f, -0.55f, 1.5f}, false},
      {"mesh floor", floor, {0, 0.4f, 0}, true},
      {"mesh floor below", floor, {0, -0.6f, 0}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld world;
    Add(world, {.owner = 1, .bodyOwner = 1, .trigger = true});
    testing::AddShape(world, c.shape, c.position, 2);
    // One overlapping pair gives two reports on its first step, Entered and Stayed.
    EXPECT_EQ(world.Step().size(), c.overlaps ? 2u : 0u);
  }
}

TEST(Contacts, AMovedPlaneMeetsABodyWithoutABoundingBoxUpdate) {
  CollisionWorld world;
  Add(world, {.position = {0, 2, 0}, .owner = 1, .bodyOwner = 1, .trigger = true});
  const ColliderId ground = testing::AddShape(world, Plane{0}, {0, 0, 0}, 2);
  testing::AddShape(world, Box{}, {0, 0.2f, 0}, 3);  // scenery resting in the ground: never reported
  EXPECT_EQ(Reports(world), Lines{});
  // The car's underside is at y 1.5, so raising the plane to 1.6 reaches it. The sideways shift
  // makes no difference to a level plane.
  Moved(world, ground, {40, 1.6f, -3});
  EXPECT_EQ(Reports(world), (Lines{"1-2 entered", "1-2 stayed"}));
  EXPECT_EQ(world.LastStep().aabbUpdates, 0);
  // Only the plane and the car are tested; the box resting in the ground is scenery, like the
  // plane.
  EXPECT_EQ(world.LastStep().pairsTested, 1);
}

TEST(Contacts, ARotatedBoxOverlapsByItsTurnedCorner) {
  CollisionWorld world;
  const ColliderId car = Add(world, {.owner = 1, .bodyOwner = 1, .trigger = true});
  // Its near face is at x 0.65: out of reach of the unturned car, which ends at 0.5, but within
  // reach of the turned corner.
  Add(world, {.position = {1.15f, 0, 0}, .owner = 2});
  EXPECT_TRUE(world.Step().empty());
  world.SetPose(car, {0, 0, 0}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));  // corner at x 0.707
  EXPECT_EQ(world.Step().size(), 2u);
}

// 20,000 scenery triggers that overlap their neighbours, and one car trigger driving through them: only the
// car's pairs are tested and reported, and one bounding box is refreshed per step.
TEST(Contacts, IdleTriggersCostNothingAndOnlyTheMoverReports) {
  constexpr int kColumns = 200;
  constexpr int kRows = 100;
  // Items stand 1 apart and are 1.2 wide, so neighbours overlap and would flood the reports if
  // scenery pairs counted.
  constexpr glm::vec3 kItemHalf{0.6f, 0.6f, 0.6f};
  constexpr glm::vec3 kCarHalf{1.0f, 0.5f, 2.0f};
  CollisionWorld world;
  std::vector<ColliderId> items;
  for (int z = 0; z < kRows; ++z)
    for (int x = 0; x < kColumns; ++x)
      items.push_back(Add(world, {.position = {float(x), 0, float(z)},
                                  .halfExtents = kItemHalf,
                                  .owner = 100 + items.size(),
                                  .trigger = true}));
  const ColliderId car = Add(world, {.position = {-50, 0, 0}, .halfExtents = kCarHalf, .owner = 1, .bodyOwner = 1,
                                     .trigger = true});
  EXPECT_TRUE(world.Step().empty());
  // The car is still far off at x -50, and overlapping scenery must not even be tested.
  EXPECT_EQ(world.LastStep().pairsTested, 0);

  std::set<std::uint64_t> before;
  for (int step = 0; step < 40; ++step) {
    // Never a whole number plus 0.4 or 0.6, so no item merely touches the car.
    const glm::vec3 position{5.05f + 0.3f * static_cast<float>(step), 0, 30.27f};
    Moved(world, car, position);
    std::set<std::uint64_t> expected;
    // Finds the expected owners without the world. At step 0 the car is at (5.05, 30.27) and
    // reaches 1.6 in x and 2.6 in z: columns 4 to 6 and rows 28 to 32, 15 items. Column 4 of row
    // 28 is owner 100 + 28 * 200 + 4 = 5704. Heights are all 0 and need no check.
    for (int z = 0; z < kRows; ++z)
      for (int x = 0; x < kColumns; ++x)
        if (std::abs(float(x) - position.x) < kItemHalf.x + kCarHalf.x &&
            std::abs(float(z) - position.z) < kItemHalf.z + kCarHalf.z)
          expected.insert(100 + static_cast<std::uint64_t>(z * kColumns + x));

    std::set<std::uint64_t> entered, stayed;
    for (const Contact& contact : world.Step()) {
      ASSERT_EQ(contact.b, car) << "the car came last, so it has the larger id";
      (contact.kind == ContactKind::Entered ? entered : stayed).insert(world.Owner(contact.a));
    }
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_EQ(stayed, expected);
    std::set<std::uint64_t> fresh;
    // Entries must be exactly the items that were not overlapped in the step before; on the first
    // step that is all of them.
    for (std::uint64_t owner : expected)
      if (!before.contains(owner)) fresh.insert(owner);
    EXPECT_EQ(entered, fresh);
    EXPECT_EQ(world.LastStep().aabbUpdates, 1);
    // Leaves room for near misses in the search, but ties the work to the items around the car
    // rather than to the 20,000 in the field.
    EXPECT_LE(world.LastStep().pairsTested, 2 * static_cast<int>(expected.size()));
    before = expected;
  }
}

}  // namespace
}  // namespace platform::physics
