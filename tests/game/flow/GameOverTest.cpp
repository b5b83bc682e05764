// The end of a run: the player's death, the game-over screen, banking and records, the ad rule
// and leaving the scene.
#include <climits>

#include "game/flow/GameFlowTest.h"

#include "engine/kits/fakes/FakePublisherKit.h"

using platform::kits::PublisherReport;
using velkaro_test::GameFlowTest;

namespace {

class GameOverTest : public GameFlowTest {
protected:
  /// Starts a run, lets it score `seconds` of per-second points, then kills the player's car.
  Velkaro::GameController& RunAndDie(float seconds) {
    Velkaro::GameController& c = StartRun();
    Seconds(seconds);
    c.ChangeHealth(-100);
    return c;
  }
  bool ScreenShown() { return Find("CanvasGameOver")->activeSelf(); }
};

TEST_F(GameOverTest, DeathShowsTheScreenAfterTwoPointFourRealSecondsAndBanksTheScore) {
  prefs().SetInt("Money", 50);
  prefs().SetInt("FailingCount", 3);  // failures of earlier launches
  LoadGamePlay();
  Velkaro::GameController& c = StartRun();
  c.object().Message("ChangeCoinsCount", 5.0f);  // a coin item
  Seconds(2);
  c.ChangeHealth(-100);
  int score = c.score;
  ASSERT_GT(score, 0);
  EXPECT_FLOAT_EQ(platform::GetClock().scale(), 0.5f);
  EXPECT_TRUE(c.isGameOver);
  EXPECT_EQ(prefs().GetInt("FailingCount"), 4);
  EXPECT_TRUE(log_.Contains("Failed4"));

  Seconds(2.3f);
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(prefs().GetInt("Money"), 55);
  Seconds(0.2f);
  EXPECT_TRUE(ScreenShown());
  EXPECT_FALSE(Find("CanvasGame")->activeSelf());
  EXPECT_EQ(prefs().GetInt("Money"), 55 + score);
  EXPECT_EQ(Text("CanvasGameOver/Base/TextScore"), std::to_string(score));
  EXPECT_EQ(Text("CanvasGameOver/Base/TextHighScore"), std::to_string(score));
  EXPECT_EQ(Text("CanvasGameOver/Base/Banked"), "+" + std::to_string(score) + " coins banked");
  EXPECT_EQ(prefs().GetInt("GamePlayHighScore"), score);
  ASSERT_FALSE(kits_.publisher.reports.empty());
  EXPECT_EQ(kits_.publisher.reports.back(), (PublisherReport{PublisherReport::Kind::GameFinished, 0, false, 0}));

  // The score stops with the run, so banked, shown and best agree; a repeated message changes nothing.
  c.object().Message("GameOver", 1.2f);
  Seconds(5);
  EXPECT_EQ(c.score, score);
  EXPECT_EQ(prefs().GetInt("BestScore"), score);
  EXPECT_EQ(prefs().GetInt("FailingCount"), 4);
  EXPECT_EQ(prefs().GetInt("Money"), 55 + score);
}

TEST_F(GameOverTest, ScreenShowsTheBetterOfScoreAndTheScenesHighScore) {
  struct Case {
    int storedHigh;
    int score;
    int shownHigh;
  };
  for (Case k : {Case{7, 12, 12}, Case{30, 12, 30}}) {
    prefs().SetInt("GamePlayHighScore", k.storedHigh);
    Velkaro::GameController& c = LoadGamePlay();
    StartRun();
    c.ChangeScore(k.score - c.score);
    c.ChangeHealth(-100);
    Seconds(2.5f);
    EXPECT_EQ(Text("CanvasGameOver/Base/TextScore"), std::to_string(k.score));
    EXPECT_EQ(Text("CanvasGameOver/Base/TextHighScore"), std::to_string(k.shownHigh));
    EXPECT_EQ(prefs().GetInt("GamePlayHighScore"), k.shownHigh);
  }
}

TEST_F(GameOverTest, CoinsScoreAndCountsStopAtTheLargestIntInsteadOfWrapping) {
  prefs().SetInt("Money", INT_MAX - 5);
  prefs().SetInt("PlayingCount", INT_MAX);  // a hand-edited store
  prefs().SetInt("FailingCount", INT_MAX);
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  c.object().Message("ChangeCoinsCount", 10.0f);
  EXPECT_EQ(prefs().GetInt("Money"), INT_MAX);
  c.ChangeScore(INT_MAX);
  c.ChangeScore(INT_MAX);
  EXPECT_EQ(c.score, INT_MAX);
  c.ChangeHealth(-100);
  Seconds(2.5f);
  EXPECT_EQ(prefs().GetInt("Money"), INT_MAX) << "banking a score onto a full balance";
  EXPECT_EQ(Text("CanvasGameOver/Base/TextScore"), std::to_string(INT_MAX));
  EXPECT_EQ(prefs().GetInt("PlayingCount"), INT_MAX);
  EXPECT_EQ(prefs().GetInt("FailingCount"), INT_MAX);
}

TEST_F(GameOverTest, EverySecondFailureRequestsAnInterstitialAfterTheFailClip) {
  LoadGamePlay();
  struct Failure {
    bool interstitial;
    int levelFailCount;
  };
  const Failure failures[] = {{false, 1}, {true, 0}, {false, 1}};
  for (size_t i = 0; i < std::size(failures); ++i) {
    int before = InterstitialRequests();
    RunAndDie(0.5f);
    Seconds(2.5f);
    ASSERT_TRUE(ScreenShown());
    // The wait is (clip 1 s + 0.5 s) of scaled time at half speed: 3 s of real time after the screen.
    Seconds(2.8f);
    EXPECT_EQ(InterstitialRequests(), before) << "failure " << i + 1;
    Seconds(0.2f);
    EXPECT_EQ(InterstitialRequests(), before + int(failures[i].interstitial)) << "failure " << i + 1;
    EXPECT_EQ(prefs().GetInt("levelFailCount"), failures[i].levelFailCount) << "failure " << i + 1;
    EXPECT_TRUE(log_.Contains("Failed" + std::to_string(i + 1)));
    Press("Submit");  // restart
    Frames(1);
  }
}

TEST_F(GameOverTest, LeavingBeforeTheAdWaitEndsKeepsTheFailCount) {
  prefs().SetInt("levelFailCount", 1);
  LoadGamePlay();
  RunAndDie(0.5f);
  Seconds(2.5f);
  ASSERT_TRUE(ScreenShown());
  Press("Cancel");  // to the main menu, 3 s of real time before the interstitial was due
  Frames(1);
  EXPECT_EQ(engine().scenes().activeSceneName(), "StartMenu");
  Seconds(4);
  EXPECT_EQ(InterstitialRequests(), 0);
  EXPECT_EQ(prefs().GetInt("levelFailCount"), 1);
}

TEST_F(GameOverTest, ConfirmRestartsAndPauseLeavesForTheMenu) {
  struct Case {
    std::vector<std::string> buttons;
    const char* scene;
  };
  // Both in one frame run both, the restart first: the menu load, asked for last, wins.
  const Case cases[] = {{{"Submit"}, "GamePlay"}, {{"Cancel"}, "StartMenu"}, {{"Submit", "Cancel"}, "StartMenu"}};
  for (const Case& k : cases) {
    LoadGamePlay();
    RunAndDie(0.5f);
    Seconds(1);  // the buttons count from the message on, before the screen is up
    for (const std::string& b : k.buttons) engine().input().PressButton(b);
    Frames(1);
    for (const std::string& b : k.buttons) engine().input().ReleaseButton(b);
    Frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), k.scene) << k.buttons.size() << " buttons";
    // The slow motion of the crash ends with the run, whichever way the player leaves.
    EXPECT_FLOAT_EQ(platform::GetClock().scale(), 1);
    if (std::string(k.scene) == "GamePlay") {
      EXPECT_FALSE(controller().isGameOver);
      EXPECT_EQ(controller().score, 0);
      EXPECT_FLOAT_EQ(platform::GetClock().scale(), 1);
    }
  }
}

}  // namespace
