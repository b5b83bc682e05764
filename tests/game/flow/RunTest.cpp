// A run from the controller's side: creation, run start, the per-second score, pause and the
// reports of a run's start.
#include "game/flow/GameFlowTest.h"

#include "engine/kits/fakes/FakePublisherKit.h"

using platform::kits::PublisherReport;
using velkaro_test::GameFlowTest;

namespace {

// These tests follow a run through the controller: the scene loads idle, StartGame begins the run,
// and time is advanced past a start delay of about one second before scoring and pausing work.
// Messages stand in for what items and scene controls send. Preferences live in memory for one
// test, so stored values outlast a scene reload within it but never reach the next test. A reload
// brings a new controller, so it has to be looked up again afterwards.
class RunTest : public GameFlowTest {};

TEST_F(RunTest, SceneLoadHidesThePanelsAndWaitsForTheShop) {
  Velkaro::GameController& c = LoadGamePlay();
  EXPECT_FALSE(Find("Shop")->activeSelf());
  EXPECT_FALSE(Find("CanvasGameOver")->activeSelf());
  EXPECT_FALSE(Find("CanvasPause")->activeSelf());
  EXPECT_FALSE(Find("CanvasGame")->activeSelf());
  EXPECT_EQ(Text("CanvasGame/ScoreText"), "0");
  EXPECT_FALSE(c.gameStarted);
  // Before the run the car to drive is the shop's template, not a car in the scene.
  ASSERT_TRUE(c.playerObject);
  EXPECT_EQ(c.playerObject.object()->name(), "PlayerCar");
  EXPECT_FLOAT_EQ(platform::GetClock().scale(), 1);
}

TEST_F(RunTest, RunStartSpawnsTheTaggedCarAndShowsTheGame) {
  prefs().SetInt("Money", 40);
  Velkaro::GameController& c = LoadGamePlay();
  // No frame runs after this call, so everything checked below must be in place by the time
  // StartGame returns.
  c.StartGame();
  ASSERT_TRUE(c.playerObject);
  EXPECT_EQ(c.playerObject.object()->name(), "PlayerCar copy");
  EXPECT_EQ(c.playerObject.object()->tag(), "Player");
  // The controller, its spawn centre and the spawner must all move from the shop's template to the
  // new copy together; the spawner works from its own reference.
  EXPECT_EQ(c._player, c.playerObject);
  EXPECT_EQ(c.spawnAroundObject.get(), &c.playerObject->transform());
  auto* spawner = c.object().Get<Velkaro::VKSpawnAroundObject>();
  EXPECT_TRUE(spawner->isSpawning);
  EXPECT_EQ(spawner->_player, c.playerObject);
  EXPECT_TRUE(c.gameStarted);
  EXPECT_TRUE(Find("CanvasGame")->activeSelf());
  EXPECT_TRUE(Find("CanvasControls")->activeSelf());
  EXPECT_TRUE(Find("CanvasGame/CoinsCounter")->activeSelf());
  EXPECT_EQ(Text("CanvasGame/CoinsCounter/CoinsText"), "40");
  EXPECT_EQ(prefs().GetInt("PlayingCount"), 1);
}

TEST_F(RunTest, ScoreWaitsForTheStartDelayThenRisesEverySecond) {
  Velkaro::GameController& c = LoadGamePlay();
  c.StartGame();
  struct Sample {
    float atSeconds;
    int score;
  };
  // Times count from StartGame, and the loop advances only by the difference, such as 0.45 s from
  // 0.5 to 0.95. Samples lie 0.05 s either side of the whole seconds, so a point that comes early
  // or late shows up.
  const Sample samples[] = {{0.5f, 0}, {0.95f, 0}, {1.05f, 1}, {1.95f, 1}, {2.05f, 2}, {3.05f, 3}};
  float elapsed = 0;
  for (const Sample& s : samples) {
    Seconds(s.atSeconds - elapsed);
    elapsed = s.atSeconds;
    EXPECT_EQ(c.score, s.score) << "at " << s.atSeconds << " s";
  }
  EXPECT_EQ(Text("CanvasGame/ScoreText"), "3");
  EXPECT_EQ(prefs().GetInt("BestScore"), 3);  // raised live, during the run
}

TEST_F(RunTest, PauseButtonIsIgnoredDuringTheStartDelayAndCannotResume) {
  Velkaro::GameController& c = LoadGamePlay();
  c.StartGame();
  Seconds(0.5f);
  Press("Cancel");
  EXPECT_FALSE(c.isPaused);
  EXPECT_EQ(InterstitialRequests(), 0);

  // This brings the run to about 1.1 s, past the start delay, so the same button now pauses.
  Seconds(0.6f);
  Press("Cancel");
  EXPECT_TRUE(c.isPaused);
  EXPECT_FLOAT_EQ(platform::GetClock().scale(), 0);
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_TRUE(Find("CanvasPause")->activeSelf());
  EXPECT_FALSE(Find("CanvasGame")->activeSelf());
  int frozenScore = c.score;

  // The frozen loop never sees the second press; time stands still.
  Press("Cancel");
  Seconds(2);
  EXPECT_TRUE(c.isPaused);
  EXPECT_EQ(c.score, frozenScore);

  // Only a scene control resumes.
  c.object().Message("Unpause");
  EXPECT_FLOAT_EQ(platform::GetClock().scale(), 1);
  EXPECT_FALSE(Find("CanvasPause")->activeSelf());
  EXPECT_TRUE(Find("CanvasGame")->activeSelf());
  // The run was frozen a little after 1.1 s, so another 1.05 s takes it to about 2.2 s: past the
  // point due at 2 s, well short of the one at 3 s.
  Seconds(1.05f);
  EXPECT_EQ(c.score, frozenScore + 1);
}

TEST_F(RunTest, PauseWithoutMenuFreezesAndRequestsAnAdOnly) {
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  // The argument false leaves out the menu: the clock still stops and the ad request is still
  // made, but the game canvas stays up.
  c.object().Message("Pause", false);
  EXPECT_FLOAT_EQ(platform::GetClock().scale(), 0);
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_FALSE(Find("CanvasPause")->activeSelf());
  EXPECT_TRUE(Find("CanvasGame")->activeSelf());
}

TEST_F(RunTest, ItemMessagesChangeScoreCoinsAndMultiplier) {
  prefs().SetInt("Money", 10);
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  int before = c.score;
  // Items send floats; the whole-number receivers round them.
  c.object().Message("ChangeScore", 100.0f);
  // 4.6 rounds to 5, giving 10 + 5 = 15 coins; cutting off the fraction would give 14.
  c.object().Message("ChangeCoinsCount", 4.6f);
  // The multiplier is sent after the 100 points, so it plays no part in the score checked below.
  c.object().Message("SetScoreMultiplier", 2.0f);
  EXPECT_EQ(c.score, before + 100);
  EXPECT_EQ(prefs().GetInt("Money"), 15);
  EXPECT_EQ(Text("CanvasGame/CoinsCounter/CoinsText"), "15");
  EXPECT_EQ(c.scoreMultiplier, 2);
  c.object().Message("ChangeHealth", -1.0f);
  EXPECT_FLOAT_EQ(player().health, 2);
}

TEST_F(RunTest, GameStartedLevelCountsRunsSinceLaunch) {
  // Two counters are told apart here: the stored total goes on from 6 and logs 7 and 8, while the
  // level reported to the publisher starts at 1 for this launch and then reaches 2.
  prefs().SetInt("PlayingCount", 6);  // runs of earlier launches
  LoadGamePlay();
  controller().StartGame();
  Frames(1);
  controller().Restart();
  // Restart loads the scene again, and these frames let the new controller start before it is
  // looked up.
  Frames(2);
  controller().StartGame();
  ASSERT_EQ(kits_.publisher.reports.size(), 2u);
  EXPECT_EQ(kits_.publisher.reports[0], (PublisherReport{PublisherReport::Kind::GameStarted, 1, false, 0}));
  EXPECT_EQ(kits_.publisher.reports[1], (PublisherReport{PublisherReport::Kind::GameStarted, 2, false, 0}));
  EXPECT_TRUE(log_.Contains("Gamestarted_7"));
  EXPECT_TRUE(log_.Contains("Gamestarted_8"));
}

TEST_F(RunTest, StoredCarIndexOutsideTheShopIsWrapped) {
  const char* kCars[] = {"PlayerCar", "RedCar", "BlueCar"};
  struct Case {
    int stored;
    int expected;
  };
  // Past the end wraps to the first car, below zero to the last, as the shop itself mends it.
  for (Case k : {Case{1, 1}, Case{3, 0}, Case{9, 0}, Case{-1, 2}}) {
    prefs().SetInt("CurrentCar", k.stored);
    Velkaro::GameController& c = LoadGamePlay();
    EXPECT_EQ(c.currentVehicleNumber, k.expected) << "stored " << k.stored;
    ASSERT_TRUE(c.playerObject) << "stored " << k.stored;
    // No run has started, so the controller must point at the template's own car component, not at
    // a copy.
    EXPECT_EQ(c.playerObject.get(), world().Resolve(engine().scenes().Template(kCars[k.expected]))->Get<Velkaro::Car>());
  }
}

TEST_F(RunTest, MissingShopIsReportedOnceAndTheSceneGoesOn) {
  // The scene holds a bare controller with none of its references set. Three frames, a run start
  // and 1.5 s give it many chances to repeat a report, yet each is logged once and the run starts
  // without a car.
  ASSERT_TRUE(engine().scenes().LoadFromText("Bare", R"({"objects": [
    {"name": "GameController", "components": [ {"type": "GameController"} ]}]})"));
  Frames(3);
  Velkaro::GameController& c = controller();
  c.StartGame();
  Seconds(1.5f);
  EXPECT_EQ(log_.Count("GameController needs `shopMenu`"), 1);
  EXPECT_EQ(log_.Count("needs `groundObject"), 1);
  EXPECT_TRUE(c.gameStarted);
  EXPECT_FALSE(c.playerObject);
}

}  // namespace
