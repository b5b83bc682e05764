// A fair first minute in the shipped game: what a rock costs a car that stays in it or brushes it,
// what the pops say, and a clear path ahead while a run begins.
#include "support/ShippedGameTest.h"

#include "engine/render/scene/TextMesh.h"
#include "game/flow/VKObstacle.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "game/vehicles/Car.h"

#include <set>

namespace {

class FairRunTest : public velkaro_test::ShippedGameTest {
protected:
  void StartRun(uint32_t seed = 1) {
    Launch("GamePlay");
    platform::GetRandom().Seed(seed);
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    ASSERT_TRUE(RunUntil([&] { return player() != nullptr; }, "the run"));
  }
  Velkaro::Car* player() {
    platform::SceneObject* car = world().FindByTag("Player");
    return car ? car->Get<Velkaro::Car>() : nullptr;
  }
  // Only the rocks placed by the test touch the car from now on.
  void ClearTheField() {
    world().FindFirst<Velkaro::VKSpawnAroundObject>()->isSpawning = false;
    for (Velkaro::Car* car : world().FindAll<Velkaro::Car>()) {
      if (car != player()) world().Destroy(car->object());
    }
    for (Velkaro::VKObstacle* obstacle : world().FindAll<Velkaro::VKObstacle>()) world().Destroy(obstacle->object());
  }
  const Velkaro::VKObstacle& RockTemplate() {
    platform::SceneObject* rock = world().Resolve(engine().scenes().Template("Rock"));
    EXPECT_NE(rock, nullptr);
    return *rock->Get<Velkaro::VKObstacle>();
  }
  void PlaceRock(platform::Vec3 at) {
    platform::SceneObject* rock = world().Resolve(engine().scenes().Template("Rock"));
    world().Copy(*rock, at, platform::Quat(1, 0, 0, 0)).Get<Velkaro::VKObstacle>()->randomRotation = 0;
  }
  // Adds the value of every pop that appeared since the last call to `total`.
  void CountNewPops(float& total) {
    for (auto* text : world().FindAll<platform::render::TextMesh>()) {
      platform::SceneObject* pop = text->object().parent();
      if (!pop || pop->name() != "ValuePop copy" || !seenPops_.insert(pop->id()).second) continue;
      total += std::stof(text->text);
    }
  }

  std::set<platform::ObjectId> seenPops_;
};

TEST_F(FairRunTest, ACarHeldInARockLosesHealthAtTheRatesTheRockSays) {
  StartRun();
  ClearTheField();
  Seconds(1.1f);  // past the start delay
  const Velkaro::VKObstacle& rule = RockTemplate();
  ASSERT_GT(rule.hitInterval, 0) << "a rock that hits every physics step kills in a fraction of a second";
  const float perSecond = rule.damage / rule.hitInterval;
  EXPECT_GE(perSecond, 1.0f) << "sitting in a rock should still cost";
  EXPECT_LE(perSecond, 3.0f) << "a rock should take a bounded share of health per second";

  Velkaro::Car& car = *player();
  car.speed = 0;  // held in the rock
  car.health = car.healthMax = 100;
  PlaceRock(car.transform().position());
  float popped = 0;
  const float held = 4;
  for (int frame = 0; frame < int(held * 60); ++frame) {
    Frames(1);
    CountNewPops(popped);
  }
  float lost = 100 - car.health;
  EXPECT_NEAR(lost, perSecond * held, rule.damage + 0.01f);
  EXPECT_FLOAT_EQ(-popped, lost) << "the pops add up to what the car lost";
}

TEST_F(FairRunTest, DrivingThroughARockCostsAboutOnePoint) {
  StartRun();
  ClearTheField();
  Seconds(1.1f);
  Velkaro::Car& car = *player();
  float before = car.health;
  const platform::Transform& at = car.transform();
  PlaceRock(at.position() + at.forward() * 6.0f);
  Seconds(2);
  EXPECT_GE(before - car.health, 1);
  EXPECT_LE(before - car.health, 2);
}

// With no steering the car holds its heading, so what lies in its lane when placed is what it meets.
TEST_F(FairRunTest, NoObstacleIsPlacedInTheCarsPathWhileARunBegins) {
  constexpr float kLaneHalfWidth = 4;  // units: a car's half width, a rock's and a margin
  int placed = 0;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    StartRun(seed);
    float clearFor = 0;
    for (const auto& group : world().FindFirst<Velkaro::VKSpawnAroundObject>()->spawnGroups) {
      if (group.type == "obstacles") clearFor = group.clearAheadTime;
    }
    ASSERT_GT(clearFor, 3) << "the obstacles' clear path lasts the first seconds";
    std::set<platform::ObjectId> seen;
    for (int frame = 0; frame < int(clearFor * 60) && player(); ++frame) {
      Frames(1);
      const platform::Transform& car = player()->transform();
      for (Velkaro::VKObstacle* obstacle : world().FindAll<Velkaro::VKObstacle>()) {
        if (!seen.insert(obstacle->object().id()).second) continue;
        ++placed;
        platform::Vec3 d = obstacle->transform().position() - car.position();
        bool inLane = glm::dot(d, car.forward()) > 0 && std::abs(glm::dot(d, car.right())) < kLaneHalfWidth;
        EXPECT_FALSE(inLane) << "seed " << seed << ": " << obstacle->object().name() << " ahead at frame " << frame;
      }
    }
  }
  EXPECT_GT(placed, 40) << "obstacles are still placed, only not in the way";
}

}  // namespace
