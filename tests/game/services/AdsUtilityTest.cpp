// The ad facade: the remove-ads rule, the large banner's geometry and requests with no manager.
#include "ServicesTest.h"

#include "game/services/AdsUtility.h"
#include "game/services/BigBannerGeometry.h"
#include "game/services/DemoScript.h"

#include <functional>

using platform::kits::BannerPlacement;
using platform::kits::ScreenMetrics;

namespace {

// Runs the static ad requests against recorded kits and checks what reaches the ad SDK and the
// log. The fixture opens a scene with a manager, initializes the ads and fills the rewarded video,
// so its tests start with ads ready to show. The stored "RemoveAds" flag is then varied, and the
// banners, load requests and shows in kits.ads are counted. The large banner's rectangle is first
// tested as a plain calculation and then through the request that uses it. A second fixture opens
// a scene with no manager and makes the same requests there.
class AdsUtilityTest : public services_test::ServicesTest {
protected:
  void SetUp() override {
    Open("AdManager");
    Manager().initilaizeAds(true);
    CompleteInitialization();
    // Without this fill a rewarded request would take the "not Loaded" path tested below.
    SdkEvent([&] { kits.ads.rewarded->Fill(); });
  }
  DemoScript* panel() { return platform::GetWorld().FindPath("Panel")->Get<DemoScript>(); }
};

TEST_F(AdsUtilityTest, RemoveAdsStopsInterstitialsAndBannersButNotRewardedVideos) {
  struct Case {
    int stored;  // "RemoveAds"; -1: never stored
    bool removed;
  };
  // Exactly 1 means removed: 2 still shows ads, just like 0 or a missing key.
  for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE("RemoveAds " + std::to_string(c.stored));
    platform::Prefs().DeleteAll();
    if (c.stored >= 0) platform::Prefs().SetInt("RemoveAds", c.stored);
    // The fakes keep counting through all four cases, so the checks below compare differences from
    // these values.
    size_t bannersBefore = kits.ads.banners.size();
    size_t interstitialLoadsBefore = kits.ads.interstitials[0]->requests.size();
    int videoShowsBefore = kits.ads.rewarded->shows;
    log_.lines.clear();

    EXPECT_EQ(AdsUtility::areAdsRemoved(), c.removed);
    EXPECT_EQ(log_.lines.front(), c.removed ? "Ads are Hidden" : "Ads are NOT Hidden");
    AdsUtility::showAd();
    AdsUtility::showBanner();
    AdsUtility::showBigBanner(BigBannerPosition::Left);
    AdsUtility::showRewardedVideo(panel());

    // The four lines come from the direct areAdsRemoved call, showAd, showBanner and
    // showBigBanner. The rewarded request does not consult the rule, so it adds none.
    EXPECT_EQ(log_.Count(c.removed ? "Ads are Hidden" : "Ads are NOT Hidden"), 4) << "each gated request logs";
    EXPECT_EQ(log_.Contains("Ads Are Removed. No Ads will be Shown."), c.removed);
    EXPECT_EQ(kits.ads.interstitials[0]->requests.size() - interstitialLoadsBefore, c.removed ? 0u : 1u);
    // Two banners when allowed: the standard one and the large one.
    EXPECT_EQ(kits.ads.banners.size() - bannersBefore, c.removed ? 0u : 2u);
    EXPECT_EQ(kits.ads.rewarded->shows - videoShowsBefore, 1) << "rewarded videos are never removed";
    EXPECT_TRUE(log_.Contains("Rewarded Button Clicked... IsRewardedVideoAvailable 4"));
    // Refills the rewarded video so that the next case can show one again.
    SdkEvent([&] { kits.ads.rewarded->Fill(); });
  }
}

TEST_F(AdsUtilityTest, RemoveAdsStoresTheFlagAndHidesOnlyTheStandardBanner) {
  AdsUtility::showBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Right);
  AdsUtility::removeAds();
  EXPECT_EQ(platform::Prefs().GetInt("RemoveAds"), 1);
  // Banners are recorded in the order they were created: 0 is the standard one, 1 the large one.
  EXPECT_EQ(kits.ads.banners.at(0)->destroys, 1);
  EXPECT_EQ(kits.ads.banners.at(1)->destroys, 0) << "the large banner stays on screen";
  AdsUtility::hideBigBanner();
  EXPECT_EQ(kits.ads.banners.at(1)->destroys, 1) << "hiding is not gated";
  EXPECT_EQ(log_.Count("Hiding Banner in Utils."), 1);
}

TEST_F(AdsUtilityTest, RewardedVideoWithNothingLoadedGrantsNothing) {
  kits.ads.rewarded->loaded = false;
  log_.lines.clear();
  AdsUtility::showRewardedVideo(panel());
  // The whole log is compared, so an extra line fails too. The refused request ends by asking for
  // a new video.
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"Rewarded Button Clicked... showRewardedVideo",
                                                   "AdmobMediationManager::Cant Show Rewarded Video, Ad not Loaded Yet.",
                                                   "AdmobMediationManager::Requesting Rewarded Ad"}));
}

TEST_F(AdsUtilityTest, LargeBannerIsAThirdWideHalfHighAndCentredOnItsSide) {
  struct Case {
    ScreenMetrics screen;
    BigBannerPosition side;
    BigBannerRect expected;
  };
  // Pixels become dp by 160 / dpi: 1080 x 1920 at 480 is 360 x 640. A third by a half is 120 x
  // 320, and y is (640 - 320) / 2 = 160. The side margin is a twentieth of the width, 18, so Right
  // starts at 360 - 120 - 18 = 222. A side outside the enum keeps the size but lands at 0, 0.
  const Case cases[] = {
      {{1080, 1920, 480}, BigBannerPosition::Left, {120, 320, 18, 160}},
      {{1080, 1920, 480}, BigBannerPosition::Right, {120, 320, 222, 160}},
      {{1280, 720, 0}, BigBannerPosition::Left, {426, 360, 64, 180}},   // unknown density counts as 160
      {{1280, 720, 160}, static_cast<BigBannerPosition>(7), {426, 360, 0, 0}},
      {{1000, 601, 240}, BigBannerPosition::Right, {222, 200, 411, 100}},  // 666 x 400 dp, truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.widthPx) + "x" + std::to_string(c.screen.heightPx) + " at " +
                 std::to_string(c.screen.dpi));
    EXPECT_EQ(ComputeBigBanner(c.screen, c.side), c.expected);
  }

  // The same numbers must arrive at the SDK when the request reads the device's screen itself.
  kits.device.screen = {1080, 1920, 480};
  AdsUtility::showBigBanner(BigBannerPosition::Right);
  ASSERT_EQ(kits.ads.banners.size(), 1u);
  EXPECT_EQ(kits.ads.banners[0]->size, platform::kits::AdSize::Custom(120, 320));
  EXPECT_EQ(kits.ads.banners[0]->placement, BannerPlacement::Custom(222, 160));
}

class NoManagerTest : public services_test::ServicesTest {};

TEST_F(NoManagerTest, EveryRequestLogsOneLineAndReturns) {
  Open("NoAds");
  DemoScript* panel = platform::GetWorld().FindPath("Panel")->Get<DemoScript>();
  const std::vector<std::pair<std::string, std::function<void()>>> requests = {
      {"showAd", [] { AdsUtility::showAd(); }},
      {"showBanner", [] { AdsUtility::showBanner(); }},
      {"showBigBanner", [] { AdsUtility::showBigBanner(BigBannerPosition::Left); }},
      {"hideBanner", [] { AdsUtility::hideBanner(); }},
      {"hideBigBanner", [] { AdsUtility::hideBigBanner(); }},
      {"showRewardedVideo", [panel] { AdsUtility::showRewardedVideo(panel); }},
      {"removeAds", [] { AdsUtility::removeAds(); }},
  };
  // The log is emptied before each request, so one line per request is proved separately, not as a
  // total.
  for (const auto& [name, request] : requests) {
    SCOPED_TRACE(name);
    log_.lines.clear();
    request();
    EXPECT_EQ(log_.Count("No ad manager in the loaded scenes"), 1);
  }
  EXPECT_EQ(platform::Prefs().GetInt("RemoveAds"), 1) << "the flag is stored without a manager";
  EXPECT_TRUE(kits.ads.banners.empty());
}

}  // namespace
