// The transform table under the object API: links that follow reparenting and removals, slots reused by
// later objects, copies and pooled copies, reads right after a change, and the moved lists a take hands out.
#include "support/EngineTest.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>
#include <limits>

#include <string>
#include <vector>

using namespace platform;
using velkaro_test::EngineTest;

namespace {

class TransformTableTest : public EngineTest {
protected:
  TransformTableTest() : channel_(world().OpenMovedChannel()) {
    std::vector<ObjectId> none;
    world().TakeMoved(channel_, none);
  }

  // Names of the objects moved since the last take, in the order the take lists them.
  std::vector<std::string> TakeNames() {
    std::vector<ObjectId> moved;
    world().TakeMoved(channel_, moved);
    std::vector<std::string> names;
    for (ObjectId id : moved) {
      if (SceneObject* object = world().Resolve(id)) names.push_back(object->name());
    }
    return names;
  }

  // A car of a body with two wheels and a light on the body.
  SceneObject& Car(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& car = world().Create(name, parent);
    SceneObject& body = world().Create(name + ".body", &car);
    body.transform().SetLocalPosition({0, 1, 0});
    world().Create(name + ".wheelL", &car).transform().SetLocalPosition({-1, 0, 0});
    world().Create(name + ".wheelR", &car).transform().SetLocalPosition({1, 0, 0});
    world().Create(name + ".light", &body).transform().SetLocalPosition({0, 0, 2});
    return car;
  }

  int channel_;
};

TEST_F(TransformTableTest, AReadRightAfterALocalChangeSeesTheWholeChainAbove) {
  SceneObject& car = Car("a");
  SceneObject& light = *car.FindChild("a.body/a.light");
  EXPECT_EQ(light.transform().position(), Vec3(0, 1, 2));
  car.transform().SetLocalPosition({10, 0, 0});
  EXPECT_EQ(light.transform().position(), Vec3(10, 1, 2));
  car.transform().SetLocalEulerAngles({0, 90, 0});
  car.FindChild("a.body")->transform().SetLocalScale({2, 2, 2});
  // The body doubles the light's offset, the car's turn takes it from +z to +x.
  const Vec3 read = light.transform().position();
  EXPECT_NEAR(read.x, 14, 1e-5f);
  EXPECT_NEAR(read.y, 1, 1e-5f);
  EXPECT_NEAR(read.z, 0, 1e-5f);
  EXPECT_NEAR(glm::dot(light.transform().forward(), Vec3(1, 0, 0)), 1, 1e-6f);
}

TEST_F(TransformTableTest, ATakeListsEachMovedSubtreeOnceInPreOrderAndRefreshesItsMatrices) {
  SceneObject& a = Car("a");
  SceneObject& b = Car("b");
  (void)TakeNames();
  b.FindChild("b.wheelR")->transform().Translate({0, 0, 1});
  a.transform().Translate({0, 0, 1});
  a.transform().Rotate({0, 10, 0});
  b.transform().Translate({0, 0, 1});  // its wheel is listed already: once, where it first moved
  EXPECT_EQ(TakeNames(), (std::vector<std::string>{"b.wheelR", "a", "a.body", "a.light", "a.wheelL", "a.wheelR",
                                                   "b", "b.body", "b.light", "b.wheelL"}));
  EXPECT_TRUE(TakeNames().empty());
  // The take left every listed matrix computed from the poses of the moment.
  TransformTable& table = world().transforms();
  SceneObject& light = *a.FindChild("a.body/a.light");
  const glm::mat4 expected = a.transform().localMatrix() * a.FindChild("a.body")->transform().localMatrix() *
                             light.transform().localMatrix();
  EXPECT_EQ(table.World(light.id().index), expected);
}

TEST_F(TransformTableTest, ReparentedAndRemovedChildrenLeaveTheirOldParentsLinks) {
  SceneObject& a = Car("a");
  SceneObject& b = Car("b");
  b.transform().SetLocalPosition({0, 0, 50});
  SceneObject& wheel = *a.FindChild("a.wheelL");
  wheel.SetParent(&b, true);
  world().Destroy(*a.FindChild("a.body"));  // a middle child, with a child of its own
  Frames(1);
  (void)TakeNames();

  a.transform().Translate({5, 0, 0});
  EXPECT_EQ(TakeNames(), (std::vector<std::string>{"a", "a.wheelR"}));
  EXPECT_EQ(wheel.transform().position(), Vec3(-1, 0, 0)) << "the wheel kept its world place under b";
  b.transform().Translate({0, 0, 1});
  EXPECT_EQ(TakeNames(), (std::vector<std::string>{"b", "b.body", "b.light", "b.wheelL", "b.wheelR", "a.wheelL"}));
  EXPECT_EQ(wheel.transform().position(), Vec3(-1, 0, 1));
  wheel.SetParent(nullptr, false);
  EXPECT_EQ(wheel.transform().position(), Vec3(-1, 0, -50)) << "a root's local pose is its world pose";
}

TEST_F(TransformTableTest, AReusedSlotStartsAtRestAndTheMovesOfItsFormerObjectGoWithIt) {
  SceneObject& old = Car("old");
  SceneObject& oldBody = *old.FindChild("old.body");
  TransformRef bodyRef(oldBody.transform());
  const ObjectId oldBodyId = oldBody.id();
  old.transform().SetLocalPosition({3, 3, 3});
  old.transform().SetLocalScale({2, 2, 2});
  world().Destroy(old);
  Frames(1);  // removed before any take: the move is still queued
  EXPECT_FALSE(bodyRef);
  SceneObject& fresh = world().Create("fresh");
  SceneObject& part = world().Create("part", &fresh);  // these take the freed slots
  ASSERT_EQ(part.id().index, oldBodyId.index) << "the test needs the body's slot taken again";
  EXPECT_EQ(part.transform().localToWorld(), glm::mat4(1));
  EXPECT_EQ(part.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(TakeNames().empty()) << "nothing that lives now has moved";
  fresh.transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(TakeNames(), (std::vector<std::string>{"fresh", "part"}));
}

TEST_F(TransformTableTest, CopiesAndPooledCopiesStartFromTheTemplatesPoses) {
  SceneObject& source = world().CreateStaged("Rig", nullptr, World::kTemplates);
  SceneObject& arm = world().CreateStaged("Arm", &source, World::kTemplates);
  arm.transform().SetLocalPosition({0, 2, 0});
  arm.transform().SetLocalEulerAngles({0, 0, 90});
  for (int round = 0; round < 2; ++round) {
    SceneObject& copy = world().Copy(source, Vec3(10, 0, 0));
    SceneObject& copiedArm = *copy.FindChild("Arm");
    EXPECT_EQ(copiedArm.transform().position(), Vec3(10, 2, 0)) << "round " << round;
    EXPECT_EQ(copiedArm.transform().localRotation(), arm.transform().localRotation()) << "round " << round;
    // A copy's changes stay its own; the template's next copy (the pooled one in round 1) starts afresh.
    copiedArm.transform().SetLocalPosition({7, 7, 7});
    copy.transform().SetLocalScale({3, 3, 3});
    EXPECT_EQ(arm.transform().position(), Vec3(0, 2, 0));
    world().Destroy(copy);
    Frames(1);
  }
}

TEST_F(TransformTableTest, TransformsAndHandlesHoldWhileTheTableGrows) {
  SceneObject& car = Car("car");
  Transform& light = car.FindChild("car.body/car.light")->transform();
  TransformRef lightRef(light);
  car.transform().SetLocalPosition({1, 0, 0});
  for (int i = 0; i < 5000; ++i) world().Create("filler" + std::to_string(i)).transform().SetLocalPosition({0, 0, 1});
  EXPECT_EQ(lightRef.get(), &light);
  EXPECT_EQ(light.position(), Vec3(1, 1, 2));
  car.transform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(lightRef->position(), Vec3(2, 1, 2));
}

// Seeded runs hash positions bit for bit, so the local matrix must equal the three composed 4×4 matrices
// in every bit, signed zeros and non-finite values included. The values are drawn from those that make
// exact zeros in the rotation and the translation.
TEST_F(TransformTableTest, TheLocalMatrixEqualsTheComposedMatricesBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> components{0, -0.0f, 1, -1, 0.5f, -0.5f, 0.7071068f, -0.3f};
  const std::vector<float> offsets{0, -0.0f, 3, -2.5f};
  const std::vector<float> scales{1, -1, 0, -0.0f, 2};
  SceneObject& object = world().Create("probe");
  TransformTable& table = world().transforms();
  uint32_t draw = 12345;
  auto pick = [&draw](const std::vector<float>& values) {
    draw = draw * 1664525u + 1013904223u;
    return values[(draw >> 8) % values.size()];
  };
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    TransformTable::LocalPose pose;
    pose.position = {pick(offsets), pick(offsets), pick(offsets)};
    pose.rotation = Quat(pick(components), pick(components), pick(components), pick(components));
    pose.scale = {pick(scales), pick(scales), pick(scales)};
    if (i % 500 == 0) pose.position[i / 500 % 3] = i % 1000 == 0 ? nan : -inf;
    if (i % 700 == 0) pose.rotation[i / 700 % 4] = nan;
    table.SetLocalQuietly(object.id().index, pose);
    glm::mat4 composed = glm::translate(glm::mat4(1), pose.position);
    composed *= glm::mat4_cast(pose.rotation);
    composed = glm::scale(composed, pose.scale);
    const glm::mat4 local = table.LocalMatrix(object.id().index);
    if (std::memcmp(&local, &composed, sizeof(local)) != 0 && ++mismatches <= 3) {
      ADD_FAILURE() << "pose " << i << ": position " << pose.position.x << " " << pose.position.y << " "
                    << pose.position.z << ", rotation " << pose.rotation.w << " " << pose.rotation.x << " "
                    << pose.rotation.y << " " << pose.rotation.z;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
