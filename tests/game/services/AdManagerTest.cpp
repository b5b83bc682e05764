// The ad manager over the recording SDK: consent on requests, banners, interstitial and rewarded video.
#include "ServicesTest.h"

#include "engine/ui/UiText.h"
#include "game/services/DemoScript.h"

using platform::kits::FakeBannerView;
using services_test::NonPersonalised;

namespace {

// Follows banners, the interstitial and the rewarded video from request to teardown on a recording
// SDK, where a test plays the SDK's part through SdkEvent. initilaizeAds notes the consent,
// finishing initialisation creates the interstitial and loads both full-screen ads, and later
// closes, rewards, refusals and shows decide whether another load follows. Request counts are the
// main evidence, so the order of calls in a test matters. In the request flags, true stands for a
// non-personalised request.
class AdManagerTest : public services_test::ServicesTest {
protected:
  void SetUp() override { Open("AdManager"); }

  /// Initialises with `consent` and lets the SDK finish.
  void Ready(bool consent) {
    // Both steps are needed: until the SDK reports that it is done, there is no interstitial and
    // no full-screen ad is loaded.
    Manager().initilaizeAds(consent);
    CompleteInitialization();
  }

  platform::kits::FakeRewardedVideoAd& video() { return *kits.ads.rewarded; }
  platform::kits::FakeInterstitialAd& interstitial() { return *kits.ads.interstitials.at(0); }
  DemoScript& panel() { return *platform::GetWorld().FindPath("Panel")->Get<DemoScript>(); }
  platform::Component& bystander() { return *platform::GetWorld().FindPath("Bystander")->components().front(); }
  std::string rewardText() { return platform::GetWorld().FindPath("Panel/Text")->Get<platform::ui::UiText>()->text; }
};

TEST_F(AdManagerTest, TheLatestConsentDecidesTheRequestsThatFollowAndARefusalReloads) {
  using Flags = std::vector<bool>;
  struct Case {
    const char* name;
    std::vector<bool> calls;            // initilaizeAds arguments before the SDK is ready
    std::vector<bool> callsAfterReady;  // and after (banners are shown after these)
    Flags fullScreen;                   // "npa" on each interstitial and rewarded-video load
    bool bannersNonPersonalised;
  };
  // Full-screen ads load once at ready with the consent held then, and again only on a later
  // refusal. In the last row the first load gives false, the refusal reloads with true, and the
  // acceptance after it reloads nothing; banners, shown last, use the final consent.
  const Case cases[] = {
      {"declined", {false}, {}, {true}, true},
      {"accepted", {true}, {}, {false}, false},
      {"declined, then accepted before ready", {false, true}, {}, {false}, false},
      {"declined, then accepted after ready", {false}, {true}, {true}, false},
      {"accepted, then declined after ready", {true}, {false}, {false, true}, true},
      {"accepted, declined, accepted", {true}, {false, true}, {false, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::kits::FakeKits fresh;  // a fresh SDK and a fresh manager per case
    // The manager lives on across scenes and a later one removes itself, so the old one must be
    // gone before the scene is opened again.
    platform::GetWorld().Destroy(Manager().object());
    Frames(1);
    Open("AdManager");
    for (bool consent : c.calls) Manager().initilaizeAds(consent);
    CompleteInitialization(fresh.ads);
    for (bool consent : c.callsAfterReady) Manager().initilaizeAds(consent);
    Manager().showBanner();
    Manager().ShowLargeBanner(120, 320, 18, 160);

    EXPECT_EQ(fresh.ads.initializeCalls, 1) << "the SDK is initialised once";
    ASSERT_EQ(fresh.ads.interstitials.size(), 1u);
    EXPECT_EQ(fresh.ads.rewarded->events.loaded.Count(), 1u) << "handlers are attached once";
    EXPECT_EQ(NonPersonalised(fresh.ads.interstitials[0]->requests), c.fullScreen);
    EXPECT_EQ(NonPersonalised(fresh.ads.rewarded->requests), c.fullScreen);
    const Flags banners{c.bannersNonPersonalised};
    EXPECT_EQ(NonPersonalised(fresh.ads.banners.at(0)->requests), banners);
    EXPECT_EQ(NonPersonalised(fresh.ads.banners.at(1)->requests), banners);
  }
}

TEST_F(AdManagerTest, ARefusalLoadsTheBannersOnScreenAgainWithoutConsent) {
  Ready(true);
  Manager().showBanner();
  Manager().ShowLargeBanner(120, 320, 18, 160);
  Manager().initilaizeAds(false);
  ASSERT_EQ(kits.ads.banners.size(), 2u) << "the same views, loaded again";
  for (const auto& banner : kits.ads.banners) {
    EXPECT_EQ(NonPersonalised(banner->requests), (std::vector<bool>{false, true}));
  }
  Manager().hideBanner();
  // Accepting loads nothing, so the large banner's three requests are the first show and the two
  // refusals.
  Manager().initilaizeAds(true);
  Manager().initilaizeAds(false);
  EXPECT_EQ(kits.ads.banners[0]->requests.size(), 2u) << "a hidden banner is not loaded again";
  EXPECT_EQ(kits.ads.banners[1]->requests.size(), 3u);
}

TEST_F(AdManagerTest, BannerBeforeAnyInitialisationIsPersonalised) {
  Manager().showBanner();
  ASSERT_EQ(kits.ads.banners.size(), 1u);
  // With no answer given yet, the request goes out without the non-personalised flag, and the SDK
  // is not started for it.
  EXPECT_EQ(NonPersonalised(kits.ads.banners[0]->requests), std::vector<bool>{false});
  EXPECT_EQ(kits.ads.initializeCalls, 0);
}

TEST_F(AdManagerTest, SecondShowBannerLeavesOneBannerLoadedWithTheSecondRequest) {
  Manager().showBanner();
  Manager().initilaizeAds(false);  // the second request is built after the consent changed
  Manager().showBanner();
  ASSERT_EQ(kits.ads.banners.size(), 2u);
  // Views are recorded in the order they were made, so the replaced one is index 0.
  FakeBannerView& first = *kits.ads.banners[0];
  FakeBannerView& second = *kits.ads.banners[1];
  EXPECT_EQ(first.hides, 1);
  EXPECT_EQ(first.destroys, 1);
  EXPECT_EQ(first.events.loaded.Count() + first.events.failedToLoad.Count(), 0u) << "old view's handlers detached";
  EXPECT_EQ(second.destroys, 0);
  EXPECT_EQ(NonPersonalised(second.requests), std::vector<bool>{true});
  EXPECT_EQ(second.adUnitId, "banner-unit");
  EXPECT_EQ(second.size, platform::kits::AdSize::Smart());
  EXPECT_EQ(second.placement, platform::kits::BannerPlacement::At(platform::kits::AdPosition::Top));

  // A late event from the old view must not be taken for one of the new view's.
  SdkEvent([&] { first.Fill(); });
  EXPECT_FALSE(log_.Contains("HandleBannerAdLoaded")) << "the replaced view is not heard any more";
  SdkEvent([&] { second.Fail("No fill"); });
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::HandleBannerFailedToReceiveAd event received with message: No fill"));

  Manager().hideBanner();
  Manager().hideBanner();
  EXPECT_EQ(second.destroys, 1) << "a second hide finds nothing to tear down";
}

TEST_F(AdManagerTest, LargeBannerUsesItsOwnUnitSizeAndPlace) {
  // Shown first, so the large view is index 0 and the standard one index 1.
  Manager().ShowLargeBanner(120, 320, 222, 160);
  Manager().showBanner();
  Manager().hideBigBanner();
  ASSERT_EQ(kits.ads.banners.size(), 2u);
  FakeBannerView& big = *kits.ads.banners[0];
  EXPECT_EQ(big.adUnitId, "big-unit");
  EXPECT_EQ(big.size, platform::kits::AdSize::Custom(120, 320));
  EXPECT_EQ(big.placement, platform::kits::BannerPlacement::Custom(222, 160));
  EXPECT_EQ(big.destroys, 1);
  EXPECT_EQ(kits.ads.banners[1]->destroys, 0) << "hiding the large banner leaves the standard one";
}

// The request count tells the story: 1 when ready, 2 after showing with nothing loaded, still 2
// through fill, show and open, 3 after closing, and still 3 after a failed load.
TEST_F(AdManagerTest, InterstitialShowsWhenLoadedAndIsRequestedAgainWhenNotOrAfterClosing) {
  Ready(true);
  ASSERT_EQ(interstitial().adUnitId, "inter-unit");
  EXPECT_EQ(interstitial().requests.size(), 1u);
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::Requesting Interetitial Ad"));

  Manager().showInterstitialAd();
  EXPECT_EQ(interstitial().shows, 0);
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::Interestitial Ad is not Loaded."));
  EXPECT_EQ(interstitial().requests.size(), 2u);

  SdkEvent([&] { interstitial().Fill(); });
  EXPECT_EQ(interstitial().shows, 0) << "a requested interstitial is not shown on its own";
  Manager().showInterstitialAd();
  EXPECT_EQ(interstitial().shows, 1);
  SdkEvent([&] { interstitial().Open(); });
  EXPECT_EQ(interstitial().requests.size(), 2u) << "opening does not reload";
  SdkEvent([&] { interstitial().Close(); });
  EXPECT_EQ(interstitial().requests.size(), 3u);
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::HandleAdClosed event received"));
  SdkEvent([&] { interstitial().Fail("timeout"); });
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::HandleFailedToReceiveAd event received with message: timeout"));
  EXPECT_EQ(interstitial().requests.size(), 3u) << "a failed load is not retried";
}

TEST_F(AdManagerTest, RewardReachesTheListenerOnceThenTheVideoReloads) {
  Ready(true);
  SdkEvent([&] { video().Fill(); });
  ASSERT_TRUE(Manager().showRewardedAd(&panel()));
  EXPECT_EQ(video().shows, 1);
  // The reward is what triggers the reload, taking the requests from 1 to 2; no close event is
  // needed.
  SdkEvent([&] { video().Reward(); });
  std::string first = rewardText();
  EXPECT_EQ(first.rfind("Reward : ", 0), 0u) << first;
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::Rewarded Video Complete User Shall be rewarded"));
  EXPECT_EQ(video().requests.size(), 2u);
  EXPECT_EQ(video().adUnitIds.back(), "rewarded-unit");

  // Without a new component the earlier listener stays recorded.
  SdkEvent([&] { video().Fill(); });
  ASSERT_TRUE(Manager().showRewardedAd(nullptr));
  SdkEvent([&] { video().Reward(); });
  // The counter is shared by the whole class and may not start at 0, so only the step of one is
  // checked.
  int count = std::stoi(first.substr(9));
  EXPECT_EQ(rewardText(), "Reward : " + std::to_string(count + 1));
  EXPECT_EQ(video().requests.size(), 3u);
}

TEST_F(AdManagerTest, RewardWithoutAListenerIsDroppedAndNotReloaded) {
  Ready(true);
  SdkEvent([&] { video().Fill(); });
  EXPECT_TRUE(Manager().showRewardedAd(&bystander())) << "a component that does not listen still sees the video";
  SdkEvent([&] { video().Reward(); });
  EXPECT_EQ(log_.Count("AdmobMediationManager::Call Back Object is Null, Cant Reward Users. Needs a Fix in Code."), 1);
  // This is the load from initialisation: the reload comes with a delivered reward, so a dropped
  // one leaves the count alone.
  EXPECT_EQ(video().requests.size(), 1u);
}

TEST_F(AdManagerTest, ListenerDestroyedBeforeTheRewardReadsAsNone) {
  Ready(true);
  SdkEvent([&] { video().Fill(); });
  ASSERT_TRUE(Manager().showRewardedAd(&panel()));
  // The object goes away between the show and the reward, so the manager must find its recorded
  // listener gone and not call it. The frame completes the removal.
  platform::GetWorld().Destroy(*platform::GetWorld().FindPath("Panel"));
  Frames(1);
  SdkEvent([&] { video().Reward(); });
  EXPECT_TRUE(log_.Contains("Call Back Object is Null"));
}

TEST_F(AdManagerTest, EarlyCloseGivesNoRewardAndTheNextTwoShowsLoadThenShow) {
  Ready(true);
  SdkEvent([&] { video().Fill(); });
  ASSERT_TRUE(Manager().showRewardedAd(&panel()));
  std::string before = rewardText();
  // Closing without a reward uses up the loaded video, so the next show finds none, returns false
  // and asks for a load, the second request.
  SdkEvent([&] { video().Close(); });
  EXPECT_EQ(log_.Count("AdmobMediationManager::HandleRewardBasedVideoClosed event received"), 1);
  EXPECT_EQ(rewardText(), before);
  EXPECT_EQ(video().requests.size(), 1u) << "closing does not reload";

  EXPECT_FALSE(Manager().showRewardedAd(&panel()));
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::Cant Show Rewarded Video, Ad not Loaded Yet."));
  EXPECT_EQ(video().requests.size(), 2u);
  SdkEvent([&] { video().Fill(); });
  EXPECT_TRUE(log_.Contains("AdmobMediationManager::HandleRewardBasedVideoLoaded event received"));
  EXPECT_TRUE(Manager().showRewardedAd(&panel()));
  // The refused show in between is not counted: only the first and the last reached the SDK.
  EXPECT_EQ(video().shows, 2);
}

TEST_F(AdManagerTest, ShowsBeforeTheAdObjectsExistAreHarmless) {
  // CompleteInitialization is left out, so the interstitial has not been made; the video object
  // belongs to the SDK and is there, but has no request.
  Manager().initilaizeAds(true);  // not ready yet
  Manager().showInterstitialAd();
  EXPECT_FALSE(Manager().showRewardedAd(&panel()));
  EXPECT_TRUE(kits.ads.interstitials.empty());
  EXPECT_TRUE(video().requests.empty());
}

TEST_F(AdManagerTest, ManagerSurvivesLoadsAndALaterOneRemovesItself) {
  Ready(true);
  AdmobMediationManager* first = &Manager();
  ASSERT_TRUE(engine().scenes().LoadNow("SecondManager"));
  Frames(1);
  EXPECT_EQ(AdmobMediationManager::Instance(), first);
  EXPECT_EQ(platform::GetWorld().FindPath("OtherAds"), nullptr);
  EXPECT_EQ(platform::GetWorld().FindPath("Ads"), &first->object());
  EXPECT_EQ(kits.ads.interstitials.size(), 1u);
  // Asking without a loaded ad makes a request, so a second entry on the same interstitial shows
  // the first manager is still working with it.
  first->showInterstitialAd();
  EXPECT_EQ(interstitial().requests.size(), 2u) << "the first manager keeps its ad objects";
}

TEST_F(AdManagerTest, DestroyedManagerDetachesItsHandlersAndLeavesTheSharedVideo) {
  Ready(true);
  platform::GetWorld().Destroy(Manager().object());
  Frames(1);
  EXPECT_EQ(AdmobMediationManager::Instance(), nullptr);
  // The video belongs to the SDK and outlives the manager, so the handlers on all four events have
  // to be gone; a leftover would call into a destroyed manager.
  EXPECT_EQ(video().rewarded.Count() + video().events.loaded.Count() + video().events.closed.Count() +
                video().events.failedToLoad.Count(),
            0u);
  EXPECT_EQ(interstitial().events.closed.Count(), 0u);
}

}  // namespace
