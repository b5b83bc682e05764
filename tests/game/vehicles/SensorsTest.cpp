// What an enemy's sensors see in the shipped run scene: cars and obstacles ahead turn it away, also when a
// pickup lies in front of them; a pickup alone never steers it.
#include "support/ShippedGameTest.h"

#include "game/flow/GameController.h"
#include "game/vehicles/Car.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Vec3;
using Velkaro::Car;

constexpr Vec3 kEnemyAt{0, 0, -100};  // the run's target point, the origin, lies straight ahead

struct SensorCase {
  std::string name;
  std::vector<std::pair<std::string, float>> onRightSensor;  // template, units ahead of the sensor's start
  int turn;                                                  // sign of the enemy's yaw change
};

class SensorsTest : public velkaro_test::ShippedGameTest {
protected:
  platform::SceneObject& Copy(const std::string& name, Vec3 at) {
    platform::SceneObject* source = world().Resolve(engine().scenes().Template(name));
    EXPECT_NE(source, nullptr) << name;
    return world().Copy(*source, at, platform::QuatFromEuler({0, 0, 0}));
  }
  static void Stand(platform::SceneObject& object) {
    if (Car* car = object.Get<Car>()) car->speed = 0;
  }
};

TEST_F(SensorsTest, EnemiesTurnFromTheCarsAndObstaclesAheadWhateverPickupLiesBefore) {
  const std::vector<SensorCase> cases = {
      {"a coin alone", {{"CoinItem", 1.5f}}, 0},
      {"a gem alone", {{"ScoreItem", 1.5f}}, 0},
      {"a cone", {{"Cone", 2.5f}}, -1},
      {"a cone behind a coin", {{"CoinItem", 1.2f}, {"Cone", 3.2f}}, -1},
      {"a car behind a health pack", {{"HealthItem", 1.2f}, {"EnemyCar", 4.5f}}, -1},
  };
  Launch("GamePlay");
  world().FindFirst<Velkaro::GameController>()->gameStarted = true;
  for (const SensorCase& c : cases) {
    platform::SceneObject& enemyObject = Copy("EnemyCar", kEnemyAt);
    Car& enemy = *enemyObject.Get<Car>();
    enemy.chaseAngleRange = {10, 10};
    std::vector<platform::SceneObject*> placed{&enemyObject};
    for (const auto& [name, ahead] : c.onRightSensor)
      placed.push_back(&Copy(name, kEnemyAt + Vec3(enemy.detectAngle * 0.5f, 0, ahead)));
    Frames(1);  // set-up, and the colliders join
    for (platform::SceneObject* object : placed) Stand(*object);
    enemy.transform().SetPosition(kEnemyAt);
    enemy.transform().SetRotation(platform::QuatFromEuler({0, 0, 0}));
    Frames(1);
    const float before = enemy.transform().eulerAngles().y;
    Frames(1);
    const float turn = platform::DeltaAngle(before, enemy.transform().eulerAngles().y);
    if (c.turn == 0) {
      EXPECT_EQ(turn, 0) << c.name;
    } else {
      EXPECT_NEAR(turn, c.turn * enemy.rotateSpeed * velkaro_test::kFrame, 1e-3) << c.name;
    }
    for (platform::SceneObject* object : placed) world().Destroy(*object);
    Frames(1);
  }
}

}  // namespace
