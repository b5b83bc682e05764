// Scene changes from buttons, the loading screen and the main menu's reward, rating and back key.
#include "MenuTest.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/services/AdmobMediationManager.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/VKLoadLevel.h"
#include "game/menus/VKSelectButton.h"

#include <functional>
#include <thread>

namespace {

using platform::Prefs;

class NavigationTest : public menus_test::MenuTest {
protected:
  void OpenMenu() {
    ASSERT_TRUE(engine().scenes().LoadNow("Menu"));
    Frames(1);
  }
  const std::string& Scene() { return engine().scenes().activeSceneName(); }
  std::string Coins() { return Get<platform::ui::UiText>("Coins").text; }
  // Initialises the ad manager and fills an interstitial and a rewarded video.
  void LoadAds() {
    Get<AdmobMediationManager>("Ads").initilaizeAds(true);
    kits.ads.CompleteInitialization();
    // The interstitial is expected only after a frame has followed the initialisation, and the
    // assert guards the index used next. The fills then get a frame of their own before a test
    // asks for an ad.
    Frames(1);
    ASSERT_EQ(kits.ads.interstitials.size(), 1u);
    kits.ads.interstitials[0]->Fill();
    kits.ads.rewarded->Fill();
    Frames(1);
  }
};

TEST_F(NavigationTest, LoadLevelShowsTheTransitionNextFrameAndLoadsAfterItsDelayEvenWhenPaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    OpenMenu();
    // The click has to put the scale back to 1 itself; from there the paused pass is held to the
    // same times as the running one.
    if (paused) platform::GetClock().SetScale(0);
    Get<platform::ui::UiButton>("Play").Click();
    EXPECT_EQ(platform::GetClock().scale(), 1);
    EXPECT_TRUE(Get<platform::audio::SoundSource>("Sound").IsPlaying()) << "the click sound";
    // The click itself spawns nothing yet; the transition comes with the next frame.
    EXPECT_EQ(world().FindByTag("Effect"), nullptr);
    Frames(1);
    EXPECT_NE(world().FindByTag("Effect"), nullptr) << "a delay of 1 shows the transition at once";
    // The load is due one second after the click: the scene is still Menu after a frame and 0.9 s,
    // and Target 0.1 s later.
    Seconds(0.9f);
    EXPECT_EQ(Scene(), "Menu");
    Seconds(0.1f);
    EXPECT_EQ(Scene(), "Target");
  }
}

TEST_F(NavigationTest, RestartAlwaysGoesThroughTheLoadingScreen) {
  OpenMenu();
  Get<Velkaro::VKLoadLevel>("Restart").RestartLevel();
  EXPECT_NE(world().FindByTag("Effect"), nullptr) << "the transition is spawned at once";
  Frames(1);
  EXPECT_EQ(Scene(), "Loading") << "not the button's levelName";
  // The bound ends the wait if the load never finishes, so the check below fails instead of the
  // test hanging.
  for (int i = 0; i < 600 && Scene() == "Loading"; ++i) Frames(1);
  EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(NavigationTest, LoadUrlOpensTheAddressAfterItsDelay) {
  OpenMenu();
  At("Site").Message("LoadURL");
  // Brackets a delay of half a second: nothing is open at 0.4 s, and the address is there at 0.5
  // s. Comparing the whole list also rules out a second opening.
  Seconds(0.4f);
  EXPECT_TRUE(kits.device.openedUrls.empty());
  Seconds(0.1f);
  EXPECT_EQ(kits.device.openedUrls, std::vector<std::string>{"https://velkaro.example/news"});
  EXPECT_EQ(Scene(), "Menu");
}

// Returns the bar's fill on the last frame before "GamePlay" took over, and whether it was shown.
struct BarAtTakeover {
  // No real fill is negative, so a loading screen that never ran a frame is caught here even where
  // the bar is expected to be hidden.
  float fill = -1;
  bool shown = false;
  float seconds = 0;
};

class LoadingTest : public NavigationTest {
protected:
  BarAtTakeover RunLoading() {
    BarAtTakeover seen;
    EXPECT_TRUE(engine().scenes().LoadNow("Loading"));
    platform::Ref<platform::ui::UiImage> bar(Get<platform::ui::UiImage>("Bar"));
    for (int i = 0; i < 1200 && Scene() == "Loading"; ++i) {
      // Read before the frame runs, because that frame may switch scenes and take the bar with it;
      // the values kept are then those of the last frame on which Loading was still active.
      seen.fill = bar->fillAmount();
      seen.shown = bar->object().activeSelf();
      Frames(1);
      seen.seconds += velkaro_test::kFrame;
    }
    EXPECT_EQ(Scene(), "GamePlay");
    return seen;
  }
};

TEST_F(LoadingTest, BarFillsWhileTheLoadRunsAndHidesItselfOnceFull) {
  struct Case {
    float loadSeconds;
    bool shownAtTakeover;
    float fillAtTakeover;
  } cases[] = {
      {1, true, 0.2f},  // a fast load takes over long before the bar is full
      {6, false, 1},    // a slow one outlasts the bar's 5 seconds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadSeconds);
    // Holds the load open for a set time. With a bar that fills in 5 seconds, 1 second gives 1/5 =
    // 0.2 with the bar still shown, while 6 seconds give a full bar that has hidden itself.
    engine().scenes().SetMinimumLoadSeconds(c.loadSeconds);
    BarAtTakeover seen = RunLoading();
    EXPECT_EQ(seen.shown, c.shownAtTakeover);
    EXPECT_NEAR(seen.fill, c.fillAtTakeover, 0.01f);
    EXPECT_NEAR(seen.seconds, c.loadSeconds, 0.05f);
  }
  EXPECT_EQ(kits.social.calls, (std::vector<std::string>{"initialize", "initialize"})) << "once per screen";
}

TEST_F(NavigationTest, WatchedVideoStoresTwoHundredCoinsAtOnceAndShowsThemASecondLater) {
  Prefs().SetInt("Money", 50);
  Prefs().SetInt("BestScore", 7);
  OpenMenu();
  EXPECT_EQ(Coins(), "50");
  EXPECT_EQ(Get<platform::ui::UiText>("Best").text, "7");
  LoadAds();
  Get<platform::ui::UiButton>("Video").Click();
  ASSERT_EQ(kits.ads.rewarded->shows, 1);

  // The ads SDK reports the reward on a thread of its own; the grant waits for the main thread.
  std::thread([this] { kits.ads.rewarded->Reward(); }).join();
  // The thread has been joined, so the reward is already reported; the balance still at 50 shows
  // that the grant is not made on that thread. The next frame makes it 50 + 200 = 250.
  EXPECT_EQ(Prefs().GetInt("Money", 0), 50);
  Frames(1);
  EXPECT_EQ(Prefs().GetInt("Money", 0), 250);
  // The stored balance runs ahead of the label here, so the coins are kept even if the player
  // leaves before the label catches up at one second.
  EXPECT_EQ(Coins(), "50");
  EXPECT_TRUE(At("Particles").activeSelf());
  EXPECT_TRUE(Get<platform::audio::SoundSource>("Particles").IsPlaying()) << "the reward sound";
  Seconds(0.9f);
  EXPECT_EQ(Coins(), "50");
  Seconds(0.1f);
  EXPECT_EQ(Coins(), "250");
  Seconds(1);
  EXPECT_FALSE(At("Particles").activeSelf());

  // Called directly on the main thread, so the grant needs no frame: 250 + 200 = 450.
  Get<MainMenuHandler>("Menu").RewardedVideoComplete();
  EXPECT_EQ(Prefs().GetInt("Money", 0), 450) << "a second reward grants again";
}

TEST_F(NavigationTest, BackByKeyOrGamepadLogsAndShowsAnInterstitialWithoutQuitting) {
  OpenMenu();
  LoadAds();
  platform::InputState& input = engine().input();
  // Both devices go through the same steps, each with its own way to press and release.
  const struct {
    const char* device;
    std::function<void(bool down)> push;
  } backs[] = {
      {"Escape", [&](bool down) { down ? input.PressKey(platform::kBackKey) : input.ReleaseKey(platform::kBackKey); }},
      {"a gamepad's B", [&](bool down) { down ? input.PressButton("Cancel") : input.ReleaseButton("Cancel"); }},
  };
  // A running total over both devices, because the log and the fake kits' counters are not reset
  // between them: 1 after Escape, 2 after the gamepad.
  int presses = 0;
  for (const auto& back : backs) {
    kits.ads.interstitials[0]->Fill();  // each shown ad is gone: the next back gets a new one
    Frames(1);
    back.push(true);
    Frames(1);
    ++presses;
    EXPECT_EQ(log_.Count("Interstitial Call Sent Now Show Ad = AppExit Interstitial"), presses) << back.device;
    EXPECT_EQ(kits.ads.interstitials[0]->shows, presses) << back.device;
    EXPECT_EQ(kits.device.backsLetLeave, presses) << back.device << ": the platform's next back may leave";
    EXPECT_FALSE(engine().quitRequested());
    // The button was held for a whole frame and is now released; neither may count as another
    // press. The release also leaves the input clear for the next device.
    back.push(false);
    Frames(1);
    EXPECT_EQ(log_.Count("AppExit Interstitial"), presses) << back.device << ": once per press";
  }
}

TEST_F(NavigationTest, RatingOpensTheStorePage) {
  OpenMenu();
  At("Menu").Message("RateusClicked");
  EXPECT_EQ(kits.device.openedUrls, std::vector<std::string>{"https://velkaro.example/store"});
}

TEST_F(NavigationTest, ShowingAPanelGivesItsButtonTheFocus) {
  auto& focus = world().Create("Focus").Add<platform::ui::UiFocus>();
  platform::SceneObject& button = world().Create("Play");
  platform::SceneObject& panel = world().Create("Panel");
  // The panel is hidden before the component is added, so that its button is already set when the
  // panel is first shown. The check before SetActive(true) confirms that adding the component
  // alone moves no focus.
  panel.SetActive(false);
  panel.Add<Velkaro::VKSelectButton>().selectedButton = &button;
  EXPECT_FALSE(focus.selected());
  panel.SetActive(true);
  EXPECT_EQ(focus.selected().get(), &button);
}

}  // namespace
