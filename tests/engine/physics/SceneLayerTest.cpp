// The scene layer over the collision world: collider components, bodies, ray casts and trigger
// reports reaching the components of both objects.
#include "support/EngineTest.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SceneQueries.h"

using namespace platform;
using velkaro_test::EngineTest;

namespace {

class ContactLog : public Component {
public:
  int entered = 0;
  int stayed = 0;
  std::string lastOther;
  void OnTriggerEntered(Collider& other) override {
    ++entered;
    lastOther = other.object().name();
  }
  void OnTriggerStayed(Collider&) override { ++stayed; }
};

class PhysicsSceneTest : public EngineTest {
protected:
  PhysicsSceneTest() : physics_(engine()) {
    physics::RegisterPhysicsTypes();
    engine().AddSystem(&physics_);
  }
  ~PhysicsSceneTest() override { engine().RemoveSystem(&physics_); }

  // A car: a body with a trigger box on a child, as car templates are built.
  SceneObject& MakeCar(Vec3 at) {
    SceneObject& car = world().Create("Car");
    car.transform().SetPosition(at);
    car.Add<PhysicsBody>();
    car.Add<ContactLog>();
    auto& box = car.Add<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 1, 4};
    SceneObject& body = world().Create("Body", &car);
    body.Add<BoxCollider>().size = {2, 1, 4};
    return car;
  }
  SceneObject& MakeItem(Vec3 at) {
    SceneObject& item = world().Create("Item");
    item.transform().SetPosition(at);
    item.Add<ContactLog>();
    auto& sphere = item.Add<SphereCollider>();
    sphere.isTrigger = true;
    return item;
  }

  physics::PhysicsSystem physics_;
};

TEST_F(PhysicsSceneTest, RayCastsHitTheGroundAndReportTheBodysObject) {
  SceneObject& ground = world().Create("Ground");
  ground.transform().SetPosition({0, 0.5f, 0});
  ground.Add<GroundPlane>();
  Frames(1);  // colliders join the casts at the frame's start
  physics::RayHit down = physics::RayCast({3, 10, 3}, {0, -1, 0}, 100);
  ASSERT_TRUE(down.hit);
  EXPECT_NEAR(down.point.y, 0.5f, 1e-4);
  EXPECT_EQ(down.object.get(), &ground);

  SceneObject& car = MakeCar({0, 2, 20});
  Frames(1);
  physics::RayHit ahead = physics::RayCast({0, 2, 10}, {0, 0, 1}, 20);
  ASSERT_TRUE(ahead.hit);
  EXPECT_EQ(ahead.object.get(), &car);  // the child's collider reports as the body
  EXPECT_NE(ahead.collider.get(), nullptr);

  physics::RayHit miss = physics::RayCast({0, 2, 10}, {1, 0, 0}, 5);
  EXPECT_FALSE(miss.hit);
  EXPECT_EQ(miss.point, Vec3(0, 0, 0));
  EXPECT_FALSE(miss.object);

  // A move shows from the next frame: each object's move costs one refresh, however many casts come between.
  car.transform().SetPosition({0, 2, 40});
  EXPECT_TRUE(physics::RayCast({0, 2, 10}, {0, 0, 1}, 20).hit);
  Frames(1);
  EXPECT_FALSE(physics::RayCast({0, 2, 10}, {0, 0, 1}, 20).hit);
  EXPECT_TRUE(physics::RayCast({0, 2, 10}, {0, 0, 1}, 40).hit);

  car.SetActive(false);
  EXPECT_FALSE(physics::RayCast({0, 2, 10}, {0, 0, 1}, 40).hit);
}

// Which of an object's colliders are joined changes as they are switched off and on; each one still joined
// follows every move of the object, and one switched off stays out of the world.
TEST_F(PhysicsSceneTest, EveryJoinedColliderOfAnObjectFollowsItsMoves) {
  SceneObject& mover = world().Create("Mover");
  mover.Add<PhysicsBody>();
  auto& box = mover.Add<BoxCollider>();
  auto& sphere = mover.Add<SphereCollider>();
  sphere.center = {0, 0, 3};
  auto boxAt = [](float z) { return physics::RayCast({0, 0, z - 5}, {0, 0, 1}, 5).hit; };
  auto sphereAt = [](float z) { return physics::RayCast({0, 5, z + 3}, {0, -1, 0}, 10).hit; };
  const struct {
    bool boxOn, sphereOn;
  } steps[] = {{true, true}, {false, true}, {true, true}, {true, false}, {false, false}, {false, true}};
  float z = 0;
  for (const auto& step : steps) {
    box.SetEnabled(step.boxOn);
    sphere.SetEnabled(step.sphereOn);
    z += 20;
    mover.transform().SetPosition({0, 0, z});
    Frames(1);
    EXPECT_EQ(boxAt(z), step.boxOn) << "box " << step.boxOn << ", sphere " << step.sphereOn;
    EXPECT_EQ(sphereAt(z), step.sphereOn) << "box " << step.boxOn << ", sphere " << step.sphereOn;
    // Moved again with the colliders as they are.
    z += 20;
    mover.transform().SetPosition({0, 0, z});
    Frames(1);
    EXPECT_EQ(boxAt(z), step.boxOn) << "moved again; box " << step.boxOn << ", sphere " << step.sphereOn;
    EXPECT_EQ(sphereAt(z), step.sphereOn) << "moved again; box " << step.boxOn << ", sphere " << step.sphereOn;
  }
}

TEST_F(PhysicsSceneTest, TriggerEntryOnceThenStaysEveryStepToBothSides) {
  SceneObject& car = MakeCar({0, 0, 0});
  SceneObject& item = MakeItem({0, 0, 10});
  Frames(1, 0.02f);
  EXPECT_EQ(car.Get<ContactLog>()->entered, 0);
  car.transform().SetPosition({0, 0, 9.5f});
  Frames(3, 0.02f);  // three physics steps
  EXPECT_EQ(car.Get<ContactLog>()->entered, 1);
  EXPECT_EQ(car.Get<ContactLog>()->stayed, 3);
  EXPECT_EQ(car.Get<ContactLog>()->lastOther, "Item");
  // The item hears of each of the car's colliders: the trigger on the root and the body's solid box.
  EXPECT_EQ(item.Get<ContactLog>()->entered, 2);
  EXPECT_EQ(item.Get<ContactLog>()->stayed, 6);
  car.transform().SetPosition({0, 0, 30});
  Frames(2, 0.02f);
  EXPECT_EQ(car.Get<ContactLog>()->stayed, 3);
}

TEST_F(PhysicsSceneTest, DestroyedOrDeactivatedObjectsStopBeingReported) {
  SceneObject& car = MakeCar({0, 0, 0});
  SceneObject& a = MakeItem({0, 0, 1});
  SceneObject& b = MakeItem({0, 0, -1});
  Frames(1, 0.02f);
  EXPECT_EQ(car.Get<ContactLog>()->stayed, 2);
  world().Destroy(a);
  b.SetActive(false);
  Frames(2, 0.02f);
  EXPECT_EQ(car.Get<ContactLog>()->stayed, 2);
  b.SetActive(true);
  Frames(1, 0.02f);
  EXPECT_EQ(car.Get<ContactLog>()->entered, 3);  // b enters again
}

TEST_F(PhysicsSceneTest, SceneryTriggersNeverReportToEachOther) {
  SceneObject& a = MakeItem({0, 0, 0});
  MakeItem({0, 0, 0.2f});
  Frames(3, 0.02f);
  EXPECT_EQ(a.Get<ContactLog>()->stayed, 0);
}

TEST_F(PhysicsSceneTest, APositionThatIsNotANumberNeverReachesTheCollisionWorld) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  SceneObject& car = MakeCar({10, 0, 0});
  MakeItem({0, 0, 0});
  SceneObject& lost = world().Create("Lost");
  lost.transform().SetPosition({nan, 0, 0});
  lost.Add<SphereCollider>().isTrigger = true;
  Frames(1, 0.02f);
  for (float bad : {nan, inf, -inf, 1e30f}) {
    car.transform().SetPosition({bad, 0, 0});
    Frames(2, 0.02f);
  }
  EXPECT_EQ(log_.Count("physics: Car moved to a position that is not a finite number"), 1);
  EXPECT_EQ(log_.Count("physics: Lost moved to a position"), 1) << "created there";

  car.transform().SetPosition({0.5f, 0, 0});
  Frames(1, 0.02f);
  EXPECT_EQ(car.Get<ContactLog>()->entered, 1) << "back in the world once its position is a number again";
}

}  // namespace
