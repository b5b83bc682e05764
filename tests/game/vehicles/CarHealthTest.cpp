// Health and its displays, contact damage and cooldowns, the two ways to die, and boosts.
#include "VehicleTest.h"

using namespace platform;
using Velkaro::Car;
using velkaro_test::GameOverProbe;

namespace {

// Drives real cars in a loaded run through damage, death and boosts, and reads the results from
// car fields, UI fills and text, and the number of spawned copies. Tests load the run, adjust the
// fields, then run a frame so that the cars are set up before anything is checked. Time matters
// throughout: cooldowns, spin-outs and boosts advance only as frames run, so the checks sit just
// before and just after a limit. The helpers here look their objects up by scene path on each
// call.
class CarHealthTest : public velkaro_test::VehicleTest {
protected:
  bool CameraShaking() { return world().FindPath("CameraRig")->Get<anim::Animation>()->isPlaying(); }
  SceneObject& BoostBar() { return *world().FindPath("CanvasGame/boostBar"); }
  std::string PanelText() { return world().FindPath("CanvasGame/HealthPanel/Text")->Get<ui::UiText>()->text; }
  float BoostFill() { return Image("CanvasGame/boostBar/Fill").fillAmount(); }
  /// Runs frames until the boost bar is hidden; returns the seconds that took, or -1.
  float SecondsUntilBoostEnds(float limit) {
    // The bar is looked at only after a frame has run, so a boost that ends gives at least one
    // frame's time, never 0, and callers can tell it from the -1 of a timeout.
    for (int frame = 1; frame * velkaro_test::kFrame <= limit; ++frame) {
      Frames(1);
      if (!BoostBar().activeSelf()) return frame * velkaro_test::kFrame;
    }
    return -1;
  }
};

// One change of health and what the displays show after it. Health has a cap but no floor: 10 + 5
// stays 10, while 2 - 3 gives -1, which the panel prints as it is and the bars show as an empty
// fill of 0.
struct HealthCase {
  float startHealth;
  const char* startText;
  float change;
  float health;
  const char* panelText;
  float fill;
};

class PlayerHealthTest : public CarHealthTest, public ::testing::WithParamInterface<HealthCase> {};

INSTANTIATE_TEST_SUITE_P(Changes, PlayerHealthTest,
                         ::testing::Values(HealthCase{10, "10", 5, 10, "10", 1},
                                           HealthCase{10, "10", -2.5f, 7.5f, "7.5", 0.75f},
                                           HealthCase{2, "2", -3, -1, "-1", 0}));

TEST_P(PlayerHealthTest, HealthIsCappedAtItsMaximumAndShownOnBarAndPanel) {
  const HealthCase& c = GetParam();
  LoadRun();
  // Set before the first frame, because the car's set-up in that frame writes the starting health
  // on the panel.
  player().health = c.startHealth;
  Frames(1);
  EXPECT_EQ(PanelText(), c.startText) << "set-up shows the full health";
  player().object().Message("ChangeHealth", c.change);
  EXPECT_FLOAT_EQ(player().health, c.health);
  EXPECT_EQ(PanelText(), c.panelText);
  EXPECT_FLOAT_EQ(Image("CanvasGame/HealthPanel/Full").fillAmount(), c.fill);
  EXPECT_FLOAT_EQ(Image("CanvasGame/HealthBar/Fill").fillAmount(), c.fill);
  EXPECT_EQ(CameraShaking(), c.change < 0) << "only damage shakes the camera";
}

TEST_F(CarHealthTest, TwoEnemiesInContactHitEachOtherOncePerCooldown) {
  LoadRun();
  // Side by side, standing: their trigger boxes overlap for the whole test.
  Car& a = Place("Car", {50, 0, 0});
  Car& b = Place("Car", {51, 0, 0});
  a.speed = b.speed = 0;

  Frames(2);
  EXPECT_FLOAT_EQ(a.health, 9);
  EXPECT_FLOAT_EQ(b.health, 9);
  EXPECT_FLOAT_EQ(Image("Car copy/HealthBar/Empty/Full").fillAmount(), 0.9f) << "an enemy shows its own bar";
  // The first hit fell within the two frames above and its cooldown is 2 s, so 1.85 s more is
  // still inside it and the next 0.2 s crosses its end.
  Seconds(1.85f);
  EXPECT_FLOAT_EQ(a.health, 9) << "still cooling down";
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(a.health, 8);
  EXPECT_FLOAT_EQ(b.health, 8);
  Seconds(2);
  EXPECT_FLOAT_EQ(a.health, 7);
  // Each car went from 10 to 7, three hits apiece, and two cars make 6 effects.
  EXPECT_EQ(CopiesOf("Spark"), 6) << "every hit by a car that survives its own damage shows an effect";
}

TEST_F(CarHealthTest, ACoolingCarSparesASecondCarAndAWeakCarHitsWithoutAnEffect) {
  LoadRun();
  // The cars stand ten units apart so that physics reports no contact of its own and the calls
  // below are the only hits.
  Car& weak = Place("Car", {50, 0, 0});
  Car& first = Place("Car", {60, 0, 0});
  Car& second = Place("Car", {70, 0, 0});
  weak.health = 1;
  SceneObject& wall = world().Create("Wall");
  wall.transform().SetPosition({0, 0, 500});
  auto& wallBox = wall.Add<BoxCollider>();
  Frames(1);

  // Reported by hand: one physics step in which all three touch it, in this order.
  weak.OnTriggerStayed(wallBox);
  EXPECT_FLOAT_EQ(weak.hurtDelayCount, 0) << "a collider without a car starts no cooldown";
  weak.OnTriggerStayed(TriggerOf(first));
  // The cooldown that counts is that of the car doing the hitting: the hit on the first car set it
  // to 2, so the second car keeps its 10 health.
  weak.OnTriggerStayed(TriggerOf(second));
  EXPECT_FLOAT_EQ(first.health, 9);
  EXPECT_FLOAT_EQ(second.health, 10);
  EXPECT_FLOAT_EQ(weak.hurtDelayCount, 2);
  EXPECT_EQ(CopiesOf("Spark"), 0) << "1 health, 1 damage: it hits but shows no effect";
}

class EnemyDeathTest : public CarHealthTest, public ::testing::WithParamInterface<bool> {
protected:
  struct SpinOut {
    float lean, drift, delay;
  };
  /// Reseeds the engine's random numbers so that the next spin-out lasts at least `seconds`.
  SpinOut SeedForSpinOutOfAtLeast(float seconds) {
    // Tries seeds in turn until the previewed delay is long enough. The preview must make the same
    // draws, with the same types and ranges and in the same order, as the car does; braces
    // guarantee left-to-right evaluation. Delays come from 0 to 0.8, so asking for more than that
    // would loop for ever.
    for (uint32_t seed = 1;; ++seed) {
      Random preview(seed);
      SpinOut next{float(preview.Range(100, 300)), float(preview.Range(100, 150)), preview.Range(0.0f, 0.8f)};
      if (next.delay >= seconds) {
        // Restarts the engine's generator at the seed found, so the car's next three draws repeat
        // the preview; any other draw in between would shift them.
        GetRandom().Seed(seed);
        return next;
      }
    }
  }
};

INSTANTIATE_TEST_SUITE_P(PlayerInGame, EnemyDeathTest, ::testing::Bool());

TEST_P(EnemyDeathTest, AnEnemySpinsOutWhileThereIsAPlayerAndIsRemovedAtOnceWithout) {
  const bool withPlayer = GetParam();
  LoadRun();
  Car& enemy = Place("Car", {20, 0, 0}, 90);
  ObjectId id = enemy.object().id();
  Frames(1);
  if (!withPlayer) controller().playerObject.reset();
  // A cooldown in progress, so that the check further down can show it no longer counts once the
  // car is dying.
  enemy.hurtDelayCount = 1;
  // Taken before the car dies, as the spin-out turns it. With a forward of +x the expected target
  // is (-10, 0, 0), whereas ten units behind a car at x = 20 would be (10, 0, 0).
  Vec3 forward = enemy.transform().forward();
  // The spin-out draws its lean, its drift, then its delay; a seed that gives a few frames to watch.
  SpinOut drawn = SeedForSpinOutOfAtLeast(0.2f);
  enemy.ChangeHealth(-10);
  if (!withPlayer) {
    Frames(1);
    EXPECT_TRUE(Gone(id));
    EXPECT_EQ(CopiesOf("Wreck"), 1);
    return;
  }
  EXPECT_EQ(enemy.leanAngle, drawn.lean);
  EXPECT_EQ(enemy.driftAngle, drawn.drift);
  // A point 10 units from the world origin, not one behind the car.
  EXPECT_NEAR(glm::distance(enemy.targetPosition, forward * -10.0f), 0, 1e-4);
  EXPECT_EQ(enemy.object().FindChild("Base/Chassis")->children().size(), 4u) << "the wheels follow the chassis";

  Vec3 before = enemy.transform().position();
  Frames(1);
  EXPECT_FALSE(enemy.object().FindChild("HealthBar")->activeSelf());
  EXPECT_GT(glm::distance(enemy.transform().position(), before), 0.1f) << "a dying car drives on";
  EXPECT_FLOAT_EQ(enemy.hurtDelayCount, 1) << "the cooldown freezes while dying";
  EXPECT_EQ(CopiesOf("Wreck"), 0);
  // One frame of the spin-out has already run, so this stops about a frame short of the delay, and
  // the two frames after it step past the end.
  Seconds(drawn.delay - 2 * velkaro_test::kFrame);
  EXPECT_FALSE(Gone(id));
  Frames(2);
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(CopiesOf("Wreck"), 1);
}

TEST_F(CarHealthTest, ThePlayersDeathRemovesTheCarCallsGameOverAndSlowsTime) {
  LoadRun();
  player().speed = 0;
  player().health = 1;
  Car& enemy = Place("Car", {30, 0, 0});
  Frames(1);
  // Position and id are copied now, because the car object is gone after the next frame and
  // player() can no longer be asked.
  Vec3 lastSeen = player().transform().position();
  ObjectId id = player().object().id();

  player().ChangeHealth(-1);
  // Checked before any frame runs: the game-over call, made once with 1.2, and the half-speed
  // clock both happen inside ChangeHealth itself.
  EXPECT_EQ(controller().object().Get<GameOverProbe>()->delays, std::vector<float>{1.2f});
  EXPECT_FLOAT_EQ(GetClock().scale(), 0.5f);
  Frames(1);
  EXPECT_TRUE(Gone(id));
  EXPECT_EQ(CopiesOf("Wreck"), 1);
  EXPECT_FALSE(Car::targetPlayer);
  Frames(3);
  EXPECT_EQ(enemy.targetPosition, lastSeen) << "enemies steer to the last position they saw";
}

TEST_F(CarHealthTest, ASecondBoostRefillsTheBarDrainsItTwiceAsFastAndRestoresTheFirstBoost) {
  LoadRun();
  player().boostSpeed = 5;
  player().boostFactor = 0.1f;
  Frames(1);
  EXPECT_FALSE(BoostBar().activeSelf()) << "set-up hides the bar";
  Car& car = player();
  car.StartBoost();
  EXPECT_TRUE(BoostBar().activeSelf());
  EXPECT_FLOAT_EQ(car.speed, 15);
  Seconds(0.1f);
  EXPECT_LT(BoostFill(), 1);
  // Started while the first boost is still draining. The speed to restore is saved anew, so it
  // becomes the boosted 15 and not the 10 from before both.
  car.StartBoost();
  EXPECT_FLOAT_EQ(BoostFill(), 1);
  EXPECT_FLOAT_EQ(car.speed, 20);
  EXPECT_FLOAT_EQ(car.orginal_speed, 15);
  // One routine alone needs 10 steps of at least 0.03 s.
  float took = SecondsUntilBoostEnds(1);
  EXPECT_GT(took, 0);
  // With a factor of 0.1 a single routine takes 10 x 0.03 = 0.3 s at the least, so a shorter time
  // shows that both routines drain the one bar.
  EXPECT_LT(took, 0.3f);
  EXPECT_FLOAT_EQ(car.speed, 15) << "back to the first boost's speed, not the speed before both";
}

TEST_F(CarHealthTest, BoostUpRaisesTheSpeedABoostLaterRestores) {
  LoadRun();
  player().boostSpeed = 5;
  player().boostFactor = 0.5f;
  Frames(1);
  // Adds 5 to the speed for good, 10 to 15, so the boost that follows goes to 20 and falls back to
  // 15.
  player().object().Message("BoostUp", 5.0f);
  EXPECT_FLOAT_EQ(player().speed, 15);
  EXPECT_FALSE(BoostBar().activeSelf()) << "BoostUp shows no bar";
  player().object().Message("StartBoost", 1.0f);  // pickups pass a number; StartBoost ignores it
  EXPECT_FLOAT_EQ(player().speed, 20);
  EXPECT_GT(SecondsUntilBoostEnds(1), 0);
  EXPECT_FLOAT_EQ(player().speed, 15);
}

TEST_F(CarHealthTest, ABoostThatDrainsNothingNeverEnds) {
  LoadRun();
  player().boostSpeed = 5;
  Frames(1);
  player().StartBoost();
  // boostFactor is not set here, unlike in the tests above, and the bar stays full; -1 says it was
  // still showing after 3 s.
  EXPECT_EQ(SecondsUntilBoostEnds(3), -1);
  EXPECT_FLOAT_EQ(player().speed, 15);
  EXPECT_FLOAT_EQ(BoostFill(), 1);
}

TEST_F(CarHealthTest, ACarWithoutABoostBarSkipsTheBoostWithOneLogLine) {
  LoadRun();
  Car& enemy = Place("Car", {30, 0, 0});
  enemy.boostSpeed = 5;
  Frames(1);
  float speed = enemy.speed;
  enemy.StartBoost();
  // The repeated call is there for the log check: two refused boosts still leave a single line.
  enemy.StartBoost();
  EXPECT_FLOAT_EQ(enemy.speed, speed);
  EXPECT_EQ(log_.Count("cannot boost"), 1);
}

}  // namespace
