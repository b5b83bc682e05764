// Items, obstacles and timed removal. Trigger contacts are reported by hand, as the physics step would.
#include "game/flow/GameFlowTest.h"

#include "game/flow/VKObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/scene/MeshRenderer.h"

using velkaro_test::GameFlowTest;

namespace {

// These tests drive items and obstacles by calling their trigger handlers directly with a car's
// collider, then check score, health, log lines and the effect objects left in the scene. Each
// test loads the gameplay scene, places template copies, and runs a frame before the first contact
// so the new components have started. Removal happens at the end of a frame, so several contacts
// made without a frame between them reach the same object.
class PickupsTest : public GameFlowTest {
protected:
  platform::SceneObject& Place(const std::string& templateName, platform::Vec3 at = {0, 0, 0}) {
    platform::SceneObject* source = world().Resolve(engine().scenes().Template(templateName));
    EXPECT_NE(source, nullptr) << templateName;
    return world().Copy(*source, at);
  }
  /// A car's trigger volume, as the physics step hands it to the other side of a contact.
  static platform::Collider& TriggerOf(platform::SceneObject& car) {
    // A box collider already on the car is handed back as it is; only one added here is marked as
    // a trigger. Repeated calls for one car therefore reuse a single collider.
    if (auto* existing = car.Get<platform::BoxCollider>()) return *existing;
    auto& box = car.Add<platform::BoxCollider>();
    box.isTrigger = true;
    return box;
  }
};

TEST_F(PickupsTest, PlayersCarCollectsAnItemOnce) {
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  // StartRun leaves the clock just past 1.1 s and the next per-second point is due near 2 s, so
  // the single frame below cannot disturb the exact difference of 100.
  int before = c.score;
  platform::SceneObject& coin = Place("Coin", {2, 0, 3});
  Frames(1);
  auto* item = coin.Get<Velkaro::VKItem>();
  // Two contacts before the removal at the end of the frame deliver once.
  item->OnTriggerEntered(TriggerOf(player().object()));
  item->OnTriggerEntered(TriggerOf(player().object()));
  EXPECT_EQ(c.score, before + 100);
  ASSERT_EQ(CopiesOf("Sparkle").size(), 1u);
  EXPECT_EQ(CopiesOf("Sparkle").front()->transform().position(), platform::Vec3(2, 0, 3));
  Frames(1);
  EXPECT_TRUE(CopiesOf("Coin").empty());
  Seconds(0.55f);  // the effect's removeAfterTime
  EXPECT_TRUE(CopiesOf("Sparkle").empty());
}

TEST_F(PickupsTest, EnemyCarPassesThroughAnItemUntouched) {
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  int before = c.score;
  platform::SceneObject& coin = Place("Coin");
  platform::SceneObject& enemy = Place("EnemyCar", {0, 0, 30});
  Frames(1);
  coin.Get<Velkaro::VKItem>()->OnTriggerEntered(TriggerOf(enemy));
  Frames(1);
  EXPECT_EQ(c.score, before);
  EXPECT_EQ(CopiesOf("Coin").size(), 1u);
  EXPECT_TRUE(CopiesOf("Sparkle").empty());
}

TEST_F(PickupsTest, UndeliverableItemMessagesAreReportedOncePerKindAndTheItemGoes) {
  struct Case {
    const char* function;
    const char* target;
    const char* report;
  };
  const Case cases[] = {
      {"Fly", "GameController", "item Coin copy: message `Fly` reaches no receiver"},
      {"ChangeScore", "Nobody", "item Coin copy: message `ChangeScore` finds no object tagged `Nobody`"},
      {"", "Nobody", nullptr},  // no function: only the effect and the removal
  };
  // Reloading the scene gives each case fresh copies to count, while the log carries on through
  // all three cases.
  for (const Case& k : cases) {
    LoadGamePlay();
    StartRun();
    // Two items per case show that the second failure of the same kind adds no second report, yet
    // both items still leave their effect and disappear.
    for (int i = 0; i < 2; ++i) {
      platform::SceneObject& coin = Place("Coin");
      Frames(1);
      auto* item = coin.Get<Velkaro::VKItem>();
      item->touchFunction = k.function;
      item->functionTarget = k.target;
      item->OnTriggerEntered(TriggerOf(player().object()));
      Frames(1);
    }
    EXPECT_TRUE(CopiesOf("Coin").empty()) << k.function;
    EXPECT_EQ(CopiesOf("Sparkle").size(), 2u) << k.function;
    if (k.report) {
      EXPECT_EQ(log_.Count(k.report), 1) << k.report;
    }
  }
  // One line for the missing receiver, one for the missing tag and none for the empty function
  // make 2, although six items were touched.
  EXPECT_EQ(log_.Count("item Coin copy"), 2);
}

TEST_F(PickupsTest, ObstacleHurtsEveryStepAndTheCarsEffectStopsBeforeTheLastHit) {
  LoadGamePlay();
  StartRun();
  platform::SceneObject& spikes = Place("Spikes", {5, 0, 5});
  platform::SceneObject& enemy = Place("EnemyCar", {5, 0, 5});
  Frames(1);
  auto* car = enemy.Get<Velkaro::Car>();
  ASSERT_FLOAT_EQ(car->health, 3);
  // The effect counts are running totals: no frame passes between the steps, so earlier effects
  // are still in the scene.
  struct Step {
    float health;
    size_t carEffects, obstacleEffects;
  };
  // 3 - 1 leaves 2 (2 - 1 > 0: the car's effect); 1 - 1 = 0: no longer; the obstacle's at every step.
  const Step steps[] = {{2, 1, 1}, {1, 1, 2}, {0, 1, 3}};
  for (const Step& s : steps) {
    spikes.Get<Velkaro::VKObstacle>()->OnTriggerStayed(TriggerOf(enemy));
    EXPECT_FLOAT_EQ(car->health, s.health);
    EXPECT_EQ(CopiesOf("Sparks").size(), s.carEffects) << "at health " << s.health;
    EXPECT_EQ(CopiesOf("Dust").size(), s.obstacleEffects) << "at health " << s.health;
  }
  EXPECT_EQ(CopiesOf("Spikes").size(), 1u);  // not removeOnHit: it stays
}

TEST_F(PickupsTest, ObstacleRemovedOnHitDealsItsDamageOnce) {
  LoadGamePlay();
  StartRun();
  platform::SceneObject& spikes = Place("Spikes");
  platform::SceneObject& enemy = Place("EnemyCar");
  Frames(1);
  auto* obstacle = spikes.Get<Velkaro::VKObstacle>();
  obstacle->removeOnHit = true;
  obstacle->OnTriggerStayed(TriggerOf(enemy));
  // The first contact takes health from 3 to 2; the second finds the obstacle still present but
  // must not bring it down to 1.
  obstacle->OnTriggerStayed(TriggerOf(enemy));  // a second step before the end of the frame
  EXPECT_FLOAT_EQ(enemy.Get<Velkaro::Car>()->health, 2);
  Frames(1);
  EXPECT_TRUE(CopiesOf("Spikes").empty());
}

TEST_F(PickupsTest, RandomTurnStaysWithinItsWidth) {
  LoadGamePlay();
  struct Case {
    float width;
    float maxTurn;
  };
  for (Case k : {Case{0, 0}, Case{30, 30}}) {
    for (int i = 0; i < 20; ++i) {
      platform::SceneObject& spikes = Place("Spikes");
      // Width and starting angle are set before the first frame, because the random turn is
      // applied as the obstacle starts.
      spikes.Get<Velkaro::VKObstacle>()->randomRotation = k.width;
      spikes.transform().SetEulerAngles({0, 90, 0});
      Frames(1);
      // The turn is measured as the signed shortest angle from 90, so a width of 30 allows a final
      // heading from 60 to 120 degrees. Twenty copies sample the random range, and the small
      // tolerance absorbs rounding in the angle conversion.
      float turn = platform::DeltaAngle(90, spikes.transform().eulerAngles().y);
      EXPECT_LE(std::abs(turn), k.maxTurn + 1e-3f) << "width " << k.width;
    }
  }
}

TEST_F(PickupsTest, ResetColorBlacksOutTheEmission) {
  LoadGamePlay();
  platform::SceneObject& spikes = Place("Spikes");
  // The renderer is added by hand and given one material, so there is an emission colour to
  // change. It starts as a visible orange, which makes the reset to black with alpha 1 detectable.
  auto& renderer = spikes.Add<platform::render::MeshRenderer>();
  renderer.materials.emplace_back("Spikes");
  renderer.SetColor(platform::render::kEmissionProperty, {1, 0.5f, 0, 1});
  spikes.Message("ResetColor");
  EXPECT_EQ(renderer.currentMaterials().front()->GetColor(platform::render::kEmissionProperty),
            platform::render::Color(0, 0, 0, 1));
}

}  // namespace
