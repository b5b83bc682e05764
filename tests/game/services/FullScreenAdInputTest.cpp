// A full-screen ad owns the input while it is up, as the program wires it: keys, gamepad buttons and
// sticks reach only the ad, whose close button holds the focus (Submit closes it) and Back closes it;
// nothing beneath acts, and a rewarded video closed early pays nothing.
#include "support/ShippedGameTest.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"

#include <fstream>

namespace {

using platform::Prefs;

class FullScreenAdInputTest : public velkaro_test::ShippedGameTest {
protected:
  FullScreenAdInputTest() { engine().AddSystem(&ui_); }
  ~FullScreenAdInputTest() override { engine().RemoveSystem(&ui_); }

  // Consent given and the main menu up, with ads that stay until the player closes them.
  void SetUp() override {
    std::ofstream(data_ / "ads.json") << R"({"loadSeconds": 0.05, "initSeconds": 0.05, "autoWatch": "manual"})";
    Restart();
    Launch("Launch");
    ASSERT_TRUE(Tap("Consent/Dialog/Base/Yes"));
    ASSERT_TRUE(WaitForScene("StartMenu"));
  }

  bool CardUp() { return kits_->ads().Overlays().card.has_value(); }
  [[nodiscard]] bool InterstitialsLoaded(int count) {
    return RunUntil([&] { return log_.Count("HandleAdLoaded event received") >= count; }, "an interstitial");
  }
  /// Full-screen ads of `format` the simulator put on screen.
  int Shown(const std::string& format) {
    int shows = 0;
    for (const nlohmann::json& call : JsonLines("ads.jsonl")) shows += call["call"] == "show" && call["format"] == format && call["shown"] == true;
    return shows;
  }
  std::string Focused() {
    platform::ui::UiFocus* focus = platform::ui::UiFocus::Current();
    platform::ui::UiButton* button = focus ? focus->Focused(ui_.windowSize()) : nullptr;
    return button ? button->object().path() : "nothing";
  }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(FullScreenAdInputTest, AnAdOverTheMenuTakesKeysAndGamepadAndClosesOnSubmitOrBack) {
  const struct {
    const char* underTheAd;  // what would move the focus or act on the menu
    const char* close;
  } players[] = {
      {"1 key Down\n+2 key Right", "1 key Enter"},
      {"1 key Down", "1 key Escape"},
      {"1 axis Vertical -1\n+2 axis Vertical 0", "1 tap Submit"},  // a gamepad's d-pad, then A
      {"1 axis Horizontal 1\n+2 axis Horizontal 0", "1 tap Cancel"},  // then B
  };
  int shows = 0;
  for (const auto& player : players) {
    ASSERT_TRUE(InterstitialsLoaded(shows + 1));
    PlayScript("1 key Escape");
    ASSERT_TRUE(RunUntil([&] { return CardUp(); }, "the interstitial"));
    ++shows;
    PlayScript(player.underTheAd);
    Frames(3);
    EXPECT_TRUE(CardUp()) << player.underTheAd;
    EXPECT_EQ(Focused(), "CanvasMenu/Center/Play") << player.underTheAd << ": the focus beneath stayed";

    PlayScript(player.close);
    ASSERT_TRUE(RunUntil([&] { return !CardUp(); }, std::string("the ad to close on ") + player.close));
    Seconds(1.5f);  // long enough for a PLAY the press might have clicked to load
    EXPECT_EQ(Scene(), "StartMenu") << player.close;
    EXPECT_EQ(Shown("interstitial"), shows) << player.close << " asked for no other ad";
    EXPECT_EQ(log_.Count("AppExit Interstitial"), shows) << player.close << " was no Back on the menu";
  }
}

TEST_F(FullScreenAdInputTest, AnAdOverThePauseKeepsTheRunPaused) {
  ASSERT_TRUE(InterstitialsLoaded(1));
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.5f);
  PlayScript("1 key Escape");
  ASSERT_TRUE(RunUntil([&] { return CardUp(); }, "the pause's interstitial"));
  platform::SceneObject* car = world().FindByTag("Player");
  ASSERT_NE(car, nullptr);
  const platform::Vec3 parked = car->transform().position();

  // Down then Enter used to resume the run hidden behind the ad.
  PlayScript("1 key Down\n+2 key Enter");
  ASSERT_TRUE(RunUntil([&] { return !CardUp(); }, "the ad to close"));
  Seconds(1);
  EXPECT_EQ(platform::GetClock().scale(), 0) << "still paused";
  EXPECT_TRUE(world().FindPath("CanvasPause")->activeInHierarchy());
  EXPECT_EQ(Focused(), "CanvasPause/Base/Resume");
  EXPECT_EQ(car->transform().position(), parked);

  PlayScript("1 key Enter");
  EXPECT_EQ(platform::GetClock().scale(), 1) << "with the ad gone, Enter is the pause menu's";
}

TEST_F(FullScreenAdInputTest, ARewardedVideoClosedByEnterPaysNothingAndAsksForNoOther) {
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("HandleRewardBasedVideoLoaded event received"); }, "a video"));
  const int coins = Prefs().GetInt("Money", 0);
  ASSERT_TRUE(Tap("CanvasMenu/Center/Video"));
  ASSERT_TRUE(RunUntil([&] { return CardUp(); }, "the video"));
  PlayScript("1 key Enter");
  ASSERT_TRUE(RunUntil([&] { return !CardUp(); }, "the video to close"));
  Seconds(1);
  EXPECT_EQ(Prefs().GetInt("Money", 0), coins) << "closed early";
  EXPECT_EQ(Shown("rewarded_video"), 1);
}

}  // namespace
