// The ads simulator, on its own thread, failing every load or paying a reward after the main menu that
// asked for it is gone: nothing crashes, and each watched video pays 200 coins once or, with nobody left
// to pay, not at all.
#include "FaultsTest.h"

#include "engine/kits/SimulatedAdsSdk.h"
#include "engine/kits/fakes/FakeKits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/AdmobMediationManager.h"
#include "support/EngineTest.h"
#include "game/menus/MainMenuHandler.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* kLoaded = "HandleRewardBasedVideoLoaded event received";
constexpr const char* kLoadFailed = "HandleRewardBasedVideoFailedToLoad event received with message: No fill";
constexpr const char* kNotLoaded = "Cant Show Rewarded Video, Ad not Loaded Yet.";
constexpr const char* kRewarded = "Rewarded Video Complete User Shall be rewarded";
constexpr const char* kNobodyToPay = "Call Back Object is Null, Cant Reward Users.";
constexpr const char* kClosed = "HandleRewardBasedVideoClosed event received";

platform::kits::AdsSimulatorSettings Simulator(double fillRate) {
  platform::kits::AdsSimulatorSettings settings;
  settings.fillRate = fillRate;
  settings.initSeconds = 0;
  settings.loadSeconds = 0.01;
  settings.rewardedSeconds = 0.2;
  settings.autoWatch = platform::kits::AutoWatch::WatchToEnd;
  return settings;
}

class AdsFaultTest : public velkaro_test::EngineTest {
protected:
  explicit AdsFaultTest(double fillRate = 1) : EngineTest(VELKARO_TEST_FIXTURES), ads_(Simulator(fillRate)) {
    faults_test::RegisterTypes();
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    platform::kits::KitSet kits = fakes_.Pointers();
    kits.ads = &ads_;
    platform::kits::InstallKits(kits);
  }

  void Open(const char* scene) {
    ASSERT_TRUE(engine().scenes().LoadNow(scene)) << scene;
    Frames(1);
  }
  /// Runs frames at a real pace, as the SDK's thread counts real time, until `done` or a deadline.
  bool Until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(2ms);
    }
    return done();
  }
  bool UntilLogged(const char* line, int times = 1) {
    return Until([&] { return log_.Count(line) >= times; });
  }
  /// Opens the menu and starts the ads, once the rewarded video's first load has answered.
  MainMenuHandler& OpenMenuWithAds(const char* firstAnswer) {
    Open("Menu");
    AdmobMediationManager::Instance()->initilaizeAds(true);
    EXPECT_TRUE(UntilLogged(firstAnswer));
    return Menu();
  }
  MainMenuHandler& Menu() { return *world().FindFirst<MainMenuHandler>(); }
  static int Coins() { return platform::Prefs().GetInt("Money", 0); }

  platform::kits::FakeKits fakes_;
  platform::kits::SimulatedAdsSdk ads_;
};

class NoFillTest : public AdsFaultTest {
protected:
  NoFillTest() : AdsFaultTest(0) {}
};

TEST_F(NoFillTest, EveryPressAsksAgainAndNothingIsPaid) {
  MainMenuHandler& menu = OpenMenuWithAds(kLoadFailed);
  for (int press = 1; press <= 3; ++press) {
    menu.ShowRewardedVideoAds();
    EXPECT_TRUE(UntilLogged(kLoadFailed, press + 1)) << "press " << press << " starts a load, which fails";
  }
  EXPECT_EQ(log_.Count(kNotLoaded), 3);
  EXPECT_EQ(log_.Count(kRewarded), 0);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(AdsFaultTest, ARewardAfterTheMenuIsGonePaysNobodyAndTheNextVideoPaysOnce) {
  OpenMenuWithAds(kLoaded).ShowRewardedVideoAds();
  Open("Elsewhere");
  ASSERT_TRUE(UntilLogged(kNobodyToPay)) << "the video pays out after the menu was replaced";
  ASSERT_TRUE(UntilLogged(kClosed));
  EXPECT_EQ(Coins(), 0);

  // Back in a menu (whose own manager gives way to the kept one): the unpaid reward asked for no new
  // video, so the first press loads one and the second shows it.
  Open("Menu");
  Menu().ShowRewardedVideoAds();
  ASSERT_TRUE(UntilLogged(kLoaded, 2));
  Menu().ShowRewardedVideoAds();
  ASSERT_TRUE(UntilLogged(kRewarded, 2));
  ASSERT_TRUE(UntilLogged(kClosed, 2));
  Seconds(1);
  EXPECT_EQ(Coins(), MainMenuHandler::kReward) << "paid once, to the menu that asked";
  EXPECT_EQ(log_.Count(kNobodyToPay), 1);
}

TEST_F(AdsFaultTest, LeavingTheMenuDuringTheCelebrationKeepsTheCoins) {
  OpenMenuWithAds(kLoaded).ShowRewardedVideoAds();
  ASSERT_TRUE(Until([] { return Coins() == MainMenuHandler::kReward; }));
  Open("Elsewhere");
  Seconds(3);
  EXPECT_EQ(Coins(), MainMenuHandler::kReward);
  EXPECT_EQ(log_.Count(kRewarded), 1);
}

}  // namespace
