// The enemies' steering decision (chase, dead zone, sensors) and the bosses' slow end.
#include "VehicleTest.h"

#include "game/flow/VKObstacle.h"
#include "engine/physics/SceneQueries.h"
#include "game/vehicles/BossController.h"

using namespace platform;
using Velkaro::Car;

namespace {

struct ChaseAngleCase {
  Vec3 forward;
  Vec3 target;
  float turn;
};

class ChaseAngleTest : public ::testing::TestWithParam<ChaseAngleCase> {};

INSTANTIATE_TEST_SUITE_P(
    Directions, ChaseAngleTest,
    ::testing::Values(ChaseAngleCase{{0, 0, 1}, {1, 0, 0}, 1}, ChaseAngleCase{{0, 0, 1}, {-1, 0, 0}, -1},
                      ChaseAngleCase{{0, 0, 1}, {0, 0, 5}, 0},              // straight ahead
                      ChaseAngleCase{{0, 0, 1}, {0, 0, -5}, 0},             // straight behind
                      ChaseAngleCase{{0, 0, 1}, {0, 0, 0}, 0},              // standing on the target
                      ChaseAngleCase{{0, 0, 1}, {0.5f, 0, -10}, 1},         // behind, a little to the right
                      ChaseAngleCase{{0, 0, 1}, {-0.01f, 8, 1}, -1},        // height does not matter
                      ChaseAngleCase{{1, 0, 0}, {0, 0, -1}, 1},             // facing +X, -Z is on the right
                      ChaseAngleCase{{0.6f, 0, -0.8f}, {-0.8f, 0, -0.6f}, 1}));

TEST_P(ChaseAngleTest, TellsWhichSideTheTargetIsOn) {
  Car car;
  EXPECT_EQ(car.ChaseAngle(GetParam().forward, GetParam().target, kWorldUp), GetParam().turn);
}

class ChaseTest : public velkaro_test::VehicleTest {
protected:
  /// An enemy at the origin facing +Z that does not move, and the player's car at `target`.
  Car& StandingEnemy(Vec3 target, float deadZone) {
    LoadRun();
    player().speed = 0;
    player().transform().SetPosition(target);
    Car& enemy = Place("Car", {0, 0, 0});
    enemy.speed = 0;
    enemy.chaseAngleRange = {deadZone, deadZone};
    return enemy;
  }
  /// Signed yaw change over one frame.
  float TurnInOneFrame(Car& car) {
    float before = car.transform().eulerAngles().y;
    Frames(1);
    return DeltaAngle(before, car.transform().eulerAngles().y);
  }
};

struct ChaseCase {
  Vec3 target;
  float deadZone;  // degrees
  int turn;        // sign of the yaw change
};

class ChaseDecisionTest : public ChaseTest, public ::testing::WithParamInterface<ChaseCase> {};

INSTANTIATE_TEST_SUITE_P(Targets, ChaseDecisionTest,
                         ::testing::Values(ChaseCase{{10, 0, 10}, 0, 1}, ChaseCase{{-10, 0, 10}, 0, -1},
                                           ChaseCase{{0, 0, -10}, 0, 0},      // behind: drives straight on
                                           ChaseCase{{0, 0, 0}, 0, 0},        // at the target
                                           ChaseCase{{3.64f, 0, 10}, 30, 0},  // 20 degrees: inside the dead zone
                                           ChaseCase{{8.39f, 0, 10}, 30, 1}));  // 40 degrees: outside

TEST_P(ChaseDecisionTest, AnEnemyTurnsTowardsThePlayerOnlyOutsideItsDeadZone) {
  const ChaseCase& c = GetParam();
  Car& enemy = StandingEnemy(c.target, c.deadZone);
  Frames(1);
  float turn = TurnInOneFrame(enemy);
  if (c.turn == 0) {
    EXPECT_EQ(turn, 0);
  } else {
    EXPECT_NEAR(turn, c.turn * enemy.rotateSpeed * velkaro_test::kFrame, 1e-3);
  }
}

enum class Seen { Nothing, Wall, Obstacle, Car };

struct SensorCase {
  Seen right;
  Seen left;
  int turn;
};

class SensorTest : public ChaseTest, public ::testing::WithParamInterface<SensorCase> {
protected:
  /// Something 2 units ahead of the enemy's sensor on the side `x` (+1 right, -1 left).
  void PlaceAhead(Seen what, float x) {
    if (what == Seen::Nothing) return;
    Vec3 at{x, 0.2f, 2};
    SceneObject& thing = what == Seen::Car ? Place("Car", at).object() : world().Create("Thing");
    thing.transform().SetPosition(at);
    if (what == Seen::Car) thing.Get<Car>()->speed = 0;
    if (what == Seen::Obstacle) thing.Add<Velkaro::VKObstacle>().randomRotation = 0;
    thing.Add<BoxCollider>();
  }
};

// The player stands straight ahead, far beyond the sensors: the chase alone would not turn.
INSTANTIATE_TEST_SUITE_P(Sensors, SensorTest,
                         ::testing::Values(SensorCase{Seen::Obstacle, Seen::Nothing, -1},
                                           SensorCase{Seen::Car, Seen::Nothing, -1},
                                           SensorCase{Seen::Obstacle, Seen::Obstacle, -1},
                                           SensorCase{Seen::Wall, Seen::Obstacle, 1},
                                           SensorCase{Seen::Nothing, Seen::Car, 1},
                                           SensorCase{Seen::Wall, Seen::Nothing, 0}));

TEST_P(SensorTest, AnEnemyTurnsAwayFromTheCarsAndObstaclesItsSensorsSee) {
  const SensorCase& c = GetParam();
  Car& enemy = StandingEnemy({0, 0, 40}, 10);
  PlaceAhead(c.right, 1);
  PlaceAhead(c.left, -1);
  Frames(1);
  Vec3 sensor{c.right != Seen::Nothing ? 1.0f : -1.0f, 0.2f, 0};
  ASSERT_TRUE(physics::RayCast(sensor, kWorldForward, enemy.detectDistance).hit) << "the sensor's ray reaches it";
  float turn = TurnInOneFrame(enemy);
  if (c.turn == 0) {
    EXPECT_EQ(turn, 0);
  } else {
    EXPECT_NEAR(turn, c.turn * enemy.rotateSpeed * velkaro_test::kFrame, 1e-3);
  }
}

struct BossCase {
  float speedDropFactor;
  bool removed;
};

class BossTest : public velkaro_test::VehicleTest, public ::testing::WithParamInterface<BossCase> {};

INSTANTIATE_TEST_SUITE_P(SpeedDrops, BossTest, ::testing::Values(BossCase{2, true}, BossCase{0, false}));

TEST_P(BossTest, ABossKeepsFullSpeedForItsTimeThenSlowsAndIsRemovedWhenItStops) {
  LoadRun();
  Car& boss = Place("Boss", {30, 0, 0});
  boss.object().Get<Velkaro::BossController>()->speedDropFactor = GetParam().speedDropFactor;
  ObjectId id = boss.object().id();
  Seconds(4.9f);
  EXPECT_FLOAT_EQ(boss.speed, 10);
  Seconds(5);  // 9.9 s: at 2 per second per second it is down to about 0.2
  ASSERT_FALSE(Gone(id));
  EXPECT_NEAR(boss.speed, GetParam().removed ? 0.2f : 10, 0.05f);
  Seconds(0.2f);
  EXPECT_EQ(Gone(id), GetParam().removed);
  EXPECT_EQ(CopiesOf("Wreck"), 0) << "a boss that stops leaves no effect";
}

}  // namespace
