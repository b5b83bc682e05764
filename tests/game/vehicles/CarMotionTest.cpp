// A car's turning and easing, the class-wide target, the hurt flash and following the ground.
#include "VehicleTest.h"

#include "engine/anim/Animator.h"
#include "engine/render/scene/MeshRenderer.h"

using namespace platform;
using Velkaro::Car;

namespace {

class CarMotionTest : public velkaro_test::VehicleTest {
protected:
  SceneObject& Part(Car& car, const std::string& path) { return *car.object().FindChild(path); }
  float Yaw(Car& car, const std::string& path) { return Signed(Part(car, path).transform().localEulerAngles().y); }
  float Roll(Car& car, const std::string& path) { return Signed(Part(car, path).transform().localEulerAngles().z); }
  float Spin(Car& car, const std::string& wheel) {
    return Signed(Part(car, wheel + "/WheelObject").transform().localEulerAngles().x);
  }
  std::string AnimatorState(Car& car) { return car.object().Get<anim::Animator>()->currentState(); }
};

struct TurnCase {
  float direction;
  float dt;            // seconds of the frame
  float yaw;           // degrees the car turned
  float body;          // "Base" yaw after one step of easing
  float lean;          // chassis roll
  float frontWheel;    // steer of the first two wheels
  float spin;          // degrees each "WheelObject" turned
};

class CarTurnTest : public CarMotionTest, public ::testing::WithParamInterface<TurnCase> {};

// Defaults: rotateSpeed 200, driftAngle 50, leanAngle 10, speed 10. The wheel steer moves by dt x 10,
// so at a 0.25 s frame the front wheels reach their target in one step.
INSTANTIATE_TEST_SUITE_P(Steering, CarTurnTest,
                         ::testing::Values(TurnCase{0.5f, 0.05f, 5, 1.25f, 0.25f, 12.5f, 10},
                                           TurnCase{1, 0.25f, 50, 12.5f, 2.5f, 50, 50},
                                           TurnCase{-1, 0.25f, -50, -12.5f, -2.5f, -50, 50}));

TEST_P(CarTurnTest, RotateScalesYawAndEasesPartsTowardsTheSteeringTarget) {
  const TurnCase& c = GetParam();
  LoadRun();
  Frames(1, c.dt);
  Car& car = player();
  car.Rotate(c.direction);
  EXPECT_NEAR(Signed(car.transform().eulerAngles().y), c.yaw, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base"), c.body, 1e-3);
  EXPECT_NEAR(Roll(car, "Base/Chassis"), c.lean, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base/WheelFL"), c.frontWheel, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base/WheelFR"), c.frontWheel, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base/WheelRL"), 0, 1e-3) << "rear wheels do not steer";
  EXPECT_NEAR(Spin(car, "Base/WheelRR"), c.spin, 1e-3);
  EXPECT_EQ(AnimatorState(car), "Skid");
}

TEST_F(CarMotionTest, StraightLeavesTheYawAndEasesBodyChassisAndWheelsBack) {
  LoadRun();
  Frames(1, 0.05f);
  Car& car = player();
  car.Rotate(1);  // yaw 10, body 2.5, lean 0.5, front wheels 25, spin 10
  car.Rotate(0);
  EXPECT_NEAR(Signed(car.transform().eulerAngles().y), 10, 1e-3);
  // Each eases back by dt x 5 = a quarter of what is left.
  EXPECT_NEAR(Yaw(car, "Base"), 1.875f, 1e-3);
  EXPECT_NEAR(Roll(car, "Base/Chassis"), 0.375f, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base/WheelFL"), 18.75f, 1e-3);
  EXPECT_NEAR(Spin(car, "Base/WheelFL"), 10 + 15, 1e-3) << "straight wheels spin at 30 degrees per unit, not 20";
  EXPECT_EQ(AnimatorState(car), "Move");
}

// Wheels that point alike share one worked-out turn; one knocked aside steers from where it points.
TEST_F(CarMotionTest, EachFrontWheelSteersFromItsOwnAngleAndEveryWheelSpinsAlike) {
  LoadRun();
  Frames(1, 0.05f);
  Car& car = player();
  Part(car, "Base/WheelFR").transform().SetLocalEulerAngles({0, -40, 0});
  car.Rotate(1);  // target 50; each front wheel moves half of what it lacks
  EXPECT_NEAR(Yaw(car, "Base/WheelFL"), 25, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base/WheelFR"), 5, 1e-3);
  car.Rotate(1);
  EXPECT_NEAR(Yaw(car, "Base/WheelFL"), 37.5f, 1e-3);
  EXPECT_NEAR(Yaw(car, "Base/WheelFR"), 27.5f, 1e-3);
  for (const char* wheel : {"Base/WheelFL", "Base/WheelFR", "Base/WheelRL", "Base/WheelRR"}) {
    EXPECT_NEAR(Spin(car, wheel), 20, 1e-3) << wheel;
  }
}

// The parts a car turns are found once; one replaced or moved away later is the one that turns or stops.
TEST_F(CarMotionTest, AReplacedWheelSpinnerOrBaseTurnsAndOneMovedAwayNoLonger) {
  LoadRun();
  Frames(1, 0.05f);
  Car& car = player();
  car.Rotate(1);
  SceneObject& wheel = Part(car, "Base/WheelRL");
  world().Destroy(Part(car, "Base/WheelRL/WheelObject"));
  Frames(1, 0.05f);
  SceneObject& fresh = world().Create("WheelObject", &wheel);
  SceneObject& away = Part(car, "Base/WheelRR/WheelObject");
  away.SetParent(nullptr);
  const Vec3 awayAngles = away.transform().localEulerAngles();
  car.Rotate(1);
  EXPECT_NEAR(Signed(fresh.transform().localEulerAngles().x), 10, 1e-3);
  EXPECT_EQ(away.transform().localEulerAngles(), awayAngles) << "a spinner taken off its wheel stays put";

  world().Destroy(Part(car, "Base"));
  Frames(1, 0.05f);
  SceneObject& base = world().Create("Base", &car.object());
  car.Rotate(1);
  EXPECT_NEAR(Signed(base.transform().localEulerAngles().y), 2.5f, 1e-3);
}

TEST_F(CarMotionTest, ACarSetUpBeforeTheRunGetsItsTargetFromTheFirstCarSetUpDuringIt) {
  LoadRun();
  controller().gameStarted = false;
  player().speed = 0;
  Car& early = Place("Car", {10, 0, 0});
  Frames(1);
  EXPECT_FALSE(Car::targetPlayer);

  controller().gameStarted = true;
  Frames(2);
  EXPECT_EQ(early.targetPosition, Vec3(0, 0, 0)) << "no car has been set up during the run yet";

  Place("Car", {-10, 0, 0});
  Frames(2);
  EXPECT_EQ(Car::targetPlayer.get(), &player().transform());
  EXPECT_EQ(early.targetPosition, player().transform().position());
}

Vec3 Emission(const render::MaterialRef& material) {
  render::Color c = material->GetColor(render::kEmissionProperty);
  return {c.r, c.g, c.b};
}

TEST_F(CarMotionTest, HurtFlashTogglesEveryTenthOfASecondUntilTheCooldownEnds) {
  LoadRun();
  Frames(1);
  Car& car = player();
  auto* body = Part(car, "Base/Chassis").Get<render::MeshRenderer>();
  auto* wheel = Part(car, "Base/WheelFL/WheelObject").Get<render::MeshRenderer>();
  car.hurtDelayCount = 2;

  const Vec3 flash{0.5f, 0.5f, 0.5f}, black{0, 0, 0};
  std::vector<std::pair<Vec3, int>> runs;  // colour and frames it lasted
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    std::vector<render::MaterialRef> materials = body->currentMaterials();
    ASSERT_EQ(materials.size(), 2u);
    Vec3 shown = Emission(materials[0]);
    EXPECT_EQ(Emission(materials[1]), shown) << "every material of the renderer flashes";
    ASSERT_TRUE(shown == flash || shown == black) << "frame " << frame;
    if (runs.empty() || runs.back().first != shown) {
      runs.push_back({shown, 1});
    } else {
      ++runs.back().second;
    }
  }
  // 20 -> 0 tenths of cooldown left: 21 alternating runs, black first and last, 6 frames each inside.
  ASSERT_EQ(runs.size(), 21u);
  EXPECT_EQ(runs.front().first, black);
  EXPECT_EQ(runs.back().first, black) << "the colour of the last step stays";
  for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i].second, 6, 1) << "run " << i;
  EXPECT_LE(car.hurtDelayCount, 0);
  EXPECT_GT(car.hurtDelayCount, -velkaro_test::kFrame) << "the countdown stops once it passes 0";
  EXPECT_EQ(wheel->materialVersion, 0u) << "only the first active renderer flashes";
}

struct GroundCase {
  bool groundLayer;  // the ground plane at height 2 is on the controller's ground layer
  float rideHeight;
};

class GroundFollowTest : public CarMotionTest, public ::testing::WithParamInterface<GroundCase> {};

INSTANTIATE_TEST_SUITE_P(Layers, GroundFollowTest,
                         ::testing::Values(GroundCase{true, 2.1f}, GroundCase{false, 0.1f}));

TEST_P(GroundFollowTest, WithoutAFlatGroundObjectACarRidesJustAboveTheGroundLayerBelow) {
  constexpr int kGround = 8;
  LoadRun();
  controller().groundObject->object().SetActive(false);
  controller().groundLayer = LayerMask::Of(kGround);
  SceneObject& hill = world().Create("Hill");
  hill.SetLayer(GetParam().groundLayer ? kGround : 0);
  hill.transform().SetPosition({0, 2, 0});
  hill.Add<GroundPlane>();
  Car& car = player();
  car.transform().SetPosition({0, 3, -20});
  Frames(1);
  Vec3 at = car.transform().position();
  EXPECT_NEAR(at.y, GetParam().rideHeight, 1e-4);
  // "Base" points at the ground one unit ahead; when the probe finds none, at the world origin.
  Vec3 ahead = GetParam().groundLayer ? Vec3(at.x, 2, at.z + 1) : Vec3(0, 0, 0);
  Transform& base = Part(car, "Base").transform();
  EXPECT_NEAR(glm::dot(base.forward(), glm::normalize(ahead - base.position())), 1, 1e-5);
}

}  // namespace
