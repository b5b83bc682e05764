// The ad demo scene driven through its buttons, and a reward from the simulator's own thread.
#include "ServicesTest.h"

#include "engine/kits/SimulatedAdsSdk.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/services/RewardedVideoListenrer.h"

#include <chrono>
#include <thread>

namespace {

// Presses the demo scene's buttons and checks what the recording SDK was asked to do, then runs
// one reward through the simulator, whose callbacks come from another thread. With the recording
// SDK nothing happens by itself: a test completes initialisation, fills an ad or pays a reward by
// hand, and only then looks at the result. The simulator needs real time, so that test polls
// instead.
class AdDemoTest : public services_test::ServicesTest {
protected:
  AdDemoTest() : ServicesTest(VELKARO_ASSETS_DIR) {}
  void SetUp() override { Open("AdDemo"); }

  // Returns nothing so that the fatal check can be used. The frame lets the press take effect
  // before the caller looks.
  void Click(const std::string& button) {
    platform::SceneObject* object = platform::GetWorld().FindPath("Canvas/" + button);
    ASSERT_NE(object, nullptr) << button;
    object->Get<platform::ui::UiButton>()->Click();
    Frames(1);
  }
  std::string rewardText() {
    return platform::GetWorld().FindPath("Canvas/RewardText")->Get<platform::ui::UiText>()->text;
  }
};

TEST_F(AdDemoTest, EveryButtonReachesItsAdOperation) {
  Click("InitAds");
  EXPECT_EQ(kits.ads.initializeCalls, 1);
  CompleteInitialization();
  Click("ShowAd");
  // One request was made when initialisation finished and one by this press.
  EXPECT_EQ(kits.ads.interstitials.at(0)->requests.size(), 2u) << "not loaded yet: asked again";

  kits.device.screen = {1080, 1920, 480};
  // The big banner goes first, so it is index 0 in the record and the small one index 1.
  Click("ShowBigBanner");
  Click("ShowBanner");
  ASSERT_EQ(kits.ads.banners.size(), 2u);
  EXPECT_EQ(kits.ads.banners[0]->placement, platform::kits::BannerPlacement::Custom(222, 160)) << "right side";
  Click("HideBanner");
  EXPECT_EQ(kits.ads.banners[1]->destroys, 1);
  Click("HideBigBanner");
  EXPECT_EQ(kits.ads.banners[0]->destroys, 1);
}

TEST_F(AdDemoTest, EachPaidOutVideoCountsOneReward) {
  Click("InitAds");
  CompleteInitialization();
  std::vector<int> counts;
  for (int video = 0; video < 2; ++video) {
    // A rewarded video has to be filled before each show; one fill does not last for two.
    SdkEvent([&] { kits.ads.rewarded->Fill(); });
    Click("ShowRewardedVideo");
    SdkEvent([&] { kits.ads.rewarded->Reward(); });
    ASSERT_EQ(rewardText().rfind("Reward : ", 0), 0u) << rewardText();
    // "Reward : " is nine characters, so the number starts at position 9; the check above makes
    // sure of the prefix first.
    counts.push_back(std::stoi(rewardText().substr(9)));
  }
  EXPECT_EQ(counts[1], counts[0] + 1) << "the counter is class-wide; earlier tests may have counted";
}

TEST_F(AdDemoTest, AnalyticsButtonIsGatedByConsent) {
  Click("SendAnalytics");
  EXPECT_TRUE(log_.Contains("Consent Not Accepted"));
  EXPECT_TRUE(kits.analytics.events.empty());
  ConsentScript::consentValue = true;
  Click("SendAnalytics");
  ASSERT_EQ(kits.analytics.events.size(), 1u);
  EXPECT_EQ(kits.analytics.events[0].name, "level_completed_1_1");
}

// A listener that notes on which thread each reward arrives.
class ThreadRecorder : public platform::Component, public RewardedVideoListenrer {
public:
  void RewardedVideoComplete() override { threads.push_back(std::this_thread::get_id()); }
  std::vector<std::thread::id> threads;
};

class SimulatorRewardTest : public services_test::ServicesTest {
protected:
  /// Runs frames of real time until `done` holds or five seconds have passed.
  template <class Done>
  bool RunUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition met just as time runs out still counts.
    return done();
  }
};

TEST_F(SimulatorRewardTest, RewardFromTheSdkThreadReachesTheListenerOnceOnTheMainThread) {
  platform::kits::AdsSimulatorSettings settings;
  settings.initSeconds = 0.01;
  settings.loadSeconds = 0.01;
  settings.rewardedSeconds = 0.05;
  settings.autoWatch = platform::kits::AutoWatch::WatchToEnd;
  platform::kits::SimulatedAdsSdk simulator(settings);
  // Keeps the recording kits for everything else and swaps in the simulator for ads alone, before
  // the manager is opened.
  platform::kits::KitSet set = kits.Pointers();
  set.ads = &simulator;
  platform::kits::InstallKits(set);

  Open("AdManager");
  ThreadRecorder& listener = platform::GetWorld().Create("Listener").Add<ThreadRecorder>();
  Manager().initilaizeAds(true);
  auto video = simulator.RewardedVideo();
  ASSERT_TRUE(RunUntil([&] { return video->IsLoaded(); }));
  ASSERT_TRUE(Manager().showRewardedAd(&listener));
  ASSERT_TRUE(RunUntil([&] { return !listener.threads.empty(); }));
  // Waits until the video has closed and loaded again, so a second reward would have had time to
  // show up in the count below.
  RunUntil([&] { return log_.Contains("HandleRewardBasedVideoClosed") && video->IsLoaded(); });

  ASSERT_EQ(listener.threads.size(), 1u);
  EXPECT_EQ(listener.threads[0], std::this_thread::get_id());
  EXPECT_NE(simulator.CallbackThread(), std::this_thread::get_id()) << "the SDK did call from its own thread";
  EXPECT_TRUE(video->IsLoaded()) << "reloaded after the reward";
  platform::GetWorld().Destroy(Manager().object());
  Frames(1);  // the manager lets go of the simulator's objects before the simulator ends
}

}  // namespace
