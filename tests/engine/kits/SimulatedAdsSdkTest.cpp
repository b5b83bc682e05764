/*
 * Runs SimulatedAdsSdk in real time and checks which events an ad raises, in what order and on
 * which thread, then checks the pixel geometry of banners and the close button as plain functions.
 * An SDK test typically attaches handlers with Record, calls Load or Show and blocks in
 * EventRecorder::WaitFor, since events arrive on the SDK's own thread. The recorder is declared
 * before the SDK so that it outlives the thread writing to it. Showing that something does not
 * happen takes a sleep or a short WaitFor that outlasts the delay in question.
 */
#include "engine/kits/SimulatedAdsSdk.h"

#include "KitsTestSupport.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/kits/JsonLinesAdCallLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <thread>

namespace platform::kits {
namespace {

using kits_test::EventRecorder;
using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

// The delays keep the tests quick but leave time to look at a running ad. Settings not touched
// here keep their defaults, which the tests lean on: loads fill, the reward is 1 of type coins,
// and a finished video waits for a tap.
AdsSimulatorSettings Fast() {
  AdsSimulatorSettings settings;
  settings.loadSeconds = 0.01;
  settings.initSeconds = 0.01;
  settings.rewardedSeconds = 0.2;
  settings.interstitialSeconds = 0.3;
  return settings;
}

void Record(Ad& ad, EventRecorder& events) {
  ad.events.loaded.Attach([&events] { events.Add("loaded"); });
  ad.events.failedToLoad.Attach([&events](const AdError& error) { events.Add("failed:" + error.message); });
  ad.events.opening.Attach([&events] { events.Add("opening"); });
  ad.events.closed.Attach([&events] { events.Add("closed"); });
  ad.events.leavingApplication.Attach([&events] { events.Add("left"); });
}

void Record(RewardedVideoAd& ad, EventRecorder& events) {
  // The cast selects the Ad overload for the shared events; without it this call would pick itself
  // again and recurse without end.
  Record(static_cast<Ad&>(ad), events);
  ad.started.Attach([&events] { events.Add("started"); });
  ad.rewarded.Attach([&events](const Reward& reward) {
    events.Add("rewarded:" + reward.type + ":" + std::to_string(static_cast<int>(reward.amount)));
  });
}

// Loads the rewarded video and waits for it to fill.
std::shared_ptr<RewardedVideoAd> LoadedRewarded(SimulatedAdsSdk& sdk, EventRecorder& events) {
  auto video = sdk.RewardedVideo();
  Record(*video, events);
  video->Load(AdRequest::Builder().Build(), "rewarded-unit");
  // EXPECT rather than ASSERT: gtest's fatal checks return without a value, which a function with
  // a result cannot do.
  EXPECT_EQ(events.WaitFor(1), Strings{"loaded"});
  return video;
}

TEST(SimulatedAdsSdk, FillRateDecidesBetweenLoadedAndFailed) {
  struct Case {
    double fillRate;
    std::string expected;
  };
  for (const Case& c : {Case{1, "loaded"}, Case{0, "failed:No ads today"}}) {
    AdsSimulatorSettings settings = Fast();
    settings.fillRate = c.fillRate;
    settings.failureMessage = "No ads today";
    EventRecorder events;
    SimulatedAdsSdk sdk(settings);
    auto banner = sdk.CreateBanner("unit", AdSize::Smart(), BannerPlacement::At(AdPosition::Bottom));
    Record(*banner, events);
    banner->Load(AdRequest::Builder().Build());
    EXPECT_EQ(events.WaitFor(1), Strings{c.expected}) << "fill rate " << c.fillRate;
    EXPECT_EQ(banner->IsLoaded(), c.fillRate == 1);
    EXPECT_EQ(sdk.Overlays().banners.size(), c.fillRate == 1 ? 1u : 0u) << "only a filled banner is on screen";
  }
}

// Loads 32 banners at an even chance and returns one line for each, such as "100 fill" or "101
// none". Adding 100 keeps the numbers three digits long, so sorting the text puts them in banner
// order however the events arrived. With plain 0 to 31, "10" would come before "2".
Strings FillSequence(std::uint32_t seed) {
  AdsSimulatorSettings settings = Fast();
  settings.fillRate = 0.5;
  settings.seed = seed;
  EventRecorder events;
  SimulatedAdsSdk sdk(settings);
  std::vector<std::shared_ptr<BannerView>> banners;
  for (int i = 0; i < 32; ++i) {
    banners.push_back(sdk.CreateBanner("unit", AdSize::Smart(), BannerPlacement::At(AdPosition::Top)));
    banners.back()->events.loaded.Attach([&events, i] { events.Add(std::to_string(100 + i) + " fill"); });
    banners.back()->events.failedToLoad.Attach([&events, i](const AdError&) { events.Add(std::to_string(100 + i) + " none"); });
    banners.back()->Load(AdRequest::Builder().Build());
  }
  Strings outcomes = events.WaitFor(32);
  std::sort(outcomes.begin(), outcomes.end());
  return outcomes;
}

TEST(SimulatedAdsSdk, TheSeedFixesWhichLoadsFill) {
  Strings first = FillSequence(7);
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(FillSequence(7), first);
  // Two independent sequences of 32 even draws would match once in 2^32, so a match here would
  // point to a seed that has no effect.
  EXPECT_NE(FillSequence(8), first);
  auto fills = std::count_if(first.begin(), first.end(), [](const std::string& s) { return s.ends_with("fill"); });
  EXPECT_GT(fills, 0);
  EXPECT_LT(fills, 32);
}

TEST(SimulatedAdsSdk, ALoadReportsNoSoonerThanItsLatency) {
  AdsSimulatorSettings settings = Fast();
  settings.loadSeconds = 0.25;
  EventRecorder events;
  SimulatedAdsSdk sdk(settings);
  auto banner = sdk.CreateBanner("unit", AdSize::Smart(), BannerPlacement::At(AdPosition::Top));
  Record(*banner, events);
  auto start = std::chrono::steady_clock::now();
  banner->Load(AdRequest::Builder().Build());
  EXPECT_FALSE(banner->IsLoaded());
  ASSERT_EQ(events.WaitFor(1), Strings{"loaded"});
  EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
  EXPECT_TRUE(banner->IsLoaded());
}

TEST(SimulatedAdsSdk, CallbacksRunOnTheSdkThreadAndReachTheMainThroughTheQueue) {
  EventRecorder events;
  std::thread::id initThread;
  std::thread::id loadThread;
  int handedOver = 0;  // touched only on the main thread
  SimulatedAdsSdk sdk(Fast());
  sdk.Initialize([&](const InitStatus& status) {
    initThread = std::this_thread::get_id();
    events.Add(status.ready ? "ready" : "not ready");
  });
  auto interstitial = sdk.CreateInterstitial("unit");
  interstitial->events.loaded.Attach([&] {
    loadThread = std::this_thread::get_id();
    // Posted before the event is added, so the task is already queued when WaitFor returns and the
    // zero count below means something. The thread ids are also written before Add, whose lock
    // makes them visible to the test thread.
    MainThread().Post([&handedOver] { ++handedOver; });
    events.Add("loaded");
  });
  interstitial->Load(AdRequest::Builder().Build());
  ASSERT_EQ(events.WaitFor(2).size(), 2u);

  EXPECT_EQ(initThread, sdk.CallbackThread());
  EXPECT_EQ(loadThread, sdk.CallbackThread());
  EXPECT_NE(loadThread, std::this_thread::get_id());
  EXPECT_EQ(handedOver, 0);
  MainThread().Drain();
  EXPECT_EQ(handedOver, 1);
}

TEST(SimulatedAdsSdk, OnlyTheLatestLoadReports) {
  EventRecorder events;
  SimulatedAdsSdk sdk(Fast());
  auto interstitial = sdk.CreateInterstitial("unit");
  Record(*interstitial, events);
  interstitial->Load(AdRequest::Builder().Build());
  interstitial->Load(AdRequest::Builder().AddExtra("npa", "1").Build());
  EXPECT_EQ(events.WaitFor(1), Strings{"loaded"});
  // A second report would come about 10 ms after the loads. Waiting 200 ms for it and still
  // holding one event shows that the replaced load stays silent.
  EXPECT_EQ(events.WaitFor(2, 200ms), Strings{"loaded"});
}

TEST(SimulatedAdsSdk, RewardedVideoWatchedToItsEndPaysThenWaitsForClose) {
  EventRecorder events;
  SimulatedAdsSdk sdk(Fast());
  auto video = LoadedRewarded(sdk, events);
  video->Show();
  // WaitFor returns all that has arrived, not just the first three events, so the test must get
  // here before the reward falls due at 0.2 seconds.
  ASSERT_EQ(events.WaitFor(3), (Strings{"loaded", "opening", "started"}));
  ASSERT_TRUE(sdk.Overlays().card.has_value());
  EXPECT_GT(sdk.Overlays().card->remainingSeconds, 0);

  ASSERT_EQ(events.WaitFor(4), (Strings{"loaded", "opening", "started", "rewarded:coins:1"}));
  auto card = sdk.Overlays().card;
  ASSERT_TRUE(card.has_value());
  EXPECT_EQ(card->kind, CardKind::RewardedVideo);
  EXPECT_TRUE(card->rewardEarned);
  EXPECT_EQ(card->remainingSeconds, 0);

  EXPECT_TRUE(sdk.TapClose());
  EXPECT_EQ(events.WaitFor(5), (Strings{"loaded", "opening", "started", "rewarded:coins:1", "closed"}));
  EXPECT_FALSE(sdk.Overlays().card.has_value());
}

TEST(SimulatedAdsSdk, RewardedVideoClosedEarlyPaysNothingAndIsUsedUp) {
  AdsSimulatorSettings settings = Fast();
  settings.rewardedSeconds = 0.5;
  EventRecorder events;
  SimulatedAdsSdk sdk(settings);
  auto video = LoadedRewarded(sdk, events);
  video->Show();
  events.WaitFor(3);
  auto card = sdk.Overlays().card;
  ASSERT_TRUE(card.has_value());
  EXPECT_GT(card->remainingSeconds, 0);
  EXPECT_LE(card->remainingSeconds, 0.5);
  EXPECT_NE(card->label.find("Test Ad"), std::string::npos);

  EXPECT_TRUE(sdk.TapClose());
  // 700 ms goes past the moment at which the 0.5 second video would have paid, so a reward timer
  // left running would show up in the list.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(events.Events(), (Strings{"loaded", "opening", "started", "closed"}));
  EXPECT_FALSE(video->IsLoaded());
  // The first Show used the video up, and closing early does not give it back. With no card up,
  // TapClose has nothing to close and returns false.
  video->Show();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(events.Events().size(), 4u);
  EXPECT_FALSE(sdk.TapClose());
}

TEST(SimulatedAdsSdk, AutoWatchDecidesHowAnUnattendedVideoEnds) {
  struct Case {
    AutoWatch mode;
    Strings expected;
  };
  const Case cases[] = {
      {AutoWatch::WatchToEnd, {"loaded", "opening", "started", "rewarded:coins:3", "closed"}},
      {AutoWatch::CloseEarly, {"loaded", "opening", "started", "closed"}},
  };
  for (const Case& c : cases) {
    AdsSimulatorSettings settings = Fast();
    settings.autoWatch = c.mode;
    settings.rewardAmount = 3;
    EventRecorder events;
    SimulatedAdsSdk sdk(settings);
    // The returned pointer is dropped after this statement, so the events have to arrive although
    // the test no longer holds the video.
    LoadedRewarded(sdk, events)->Show();
    EXPECT_EQ(events.WaitFor(c.expected.size()), c.expected);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(events.Events(), c.expected) << "nothing arrives after the close";
    EXPECT_FALSE(sdk.Overlays().card.has_value());
  }
}

TEST(SimulatedAdsSdk, InterstitialShowsOnceAndClosesOnTapOrByItself) {
  for (AutoWatch mode : {AutoWatch::Manual, AutoWatch::WatchToEnd}) {
    AdsSimulatorSettings settings = Fast();
    settings.autoWatch = mode;
    EventRecorder events;
    SimulatedAdsSdk sdk(settings);
    auto interstitial = sdk.CreateInterstitial("inter-unit");
    Record(*interstitial, events);
    interstitial->Load(AdRequest::Builder().Build());
    events.WaitFor(1);
    interstitial->Show();
    interstitial->Show();
    ASSERT_EQ(events.WaitFor(2), (Strings{"loaded", "opening"}));
    // In Manual mode the card stays until the tap. With WatchToEnd it goes by itself after 0.3
    // seconds, so looking at it then would race with that timer.
    if (mode == AutoWatch::Manual) {
      auto card = sdk.Overlays().card;
      ASSERT_TRUE(card.has_value());
      EXPECT_EQ(card->kind, CardKind::Interstitial);
      EXPECT_EQ(card->adUnitId, "inter-unit");
      EXPECT_NE(card->label.find("Test Ad"), std::string::npos);
      EXPECT_TRUE(sdk.TapClose());
    }
    EXPECT_EQ(events.WaitFor(3), (Strings{"loaded", "opening", "closed"}));
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial->Show();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(events.Events().size(), 3u) << "a used interstitial does not show again";
  }
}

TEST(SimulatedAdsSdk, BannersAreOnScreenWhileLoadedAndNotHiddenOrDestroyed) {
  EventRecorder events;
  SimulatedAdsSdk sdk(Fast());
  sdk.SetScreen({1080, 1920, 480});
  auto top = sdk.CreateBanner("top-unit", AdSize::Smart(), BannerPlacement::At(AdPosition::Top));
  auto side = sdk.CreateBanner("side-unit", AdSize::Custom(120, 320), BannerPlacement::Custom(222, 160));
  Record(*top, events);
  Record(*side, events);
  EXPECT_TRUE(sdk.Overlays().banners.empty());
  top->Load(AdRequest::Builder().Build());
  side->Load(AdRequest::Builder().Build());
  events.WaitFor(2);

  auto banners = sdk.Overlays().banners;
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0].adUnitId, "top-unit");
  // At 480 dpi one dp is 3 pixels. The screen is 640 dp tall, which gives the smart banner 50 dp,
  // so 150 pixels over the full width. The custom banner goes from (222, 160) and 120 x 320 to
  // (666, 480) and 360 x 960.
  EXPECT_EQ(banners[0].rect, (PixelRect{0, 0, 1080, 150}));
  EXPECT_EQ(banners[1].rect, (PixelRect{666, 480, 360, 960}));
  EXPECT_NE(banners[1].label.find("Test Ad"), std::string::npos);

  // Overlays is read straight after each call, so Hide, Show and Destroy have to take effect
  // before they return. Hiding keeps the loaded ad: Show brings it back without a new Load.
  side->Hide();
  EXPECT_EQ(sdk.Overlays().banners.size(), 1u);
  side->Show();
  EXPECT_EQ(sdk.Overlays().banners.size(), 2u);
  top->Destroy();
  side->Destroy();
  EXPECT_TRUE(sdk.Overlays().banners.empty());
  top->Load(AdRequest::Builder().Build());
  EXPECT_EQ(events.WaitFor(3, 100ms).size(), 2u) << "a destroyed banner loads nothing";
}

TEST(SimulatedAdsSdk, TapThroughSendsThePlayerOutOfTheAdItHits) {
  AdsSimulatorSettings settings = Fast();
  settings.rewardedSeconds = 5;
  EventRecorder bannerEvents;
  EventRecorder videoEvents;
  SimulatedAdsSdk sdk(settings);
  sdk.SetScreen({800, 600, 160});
  auto banner = sdk.CreateBanner("unit", AdSize::Custom(320, 50), BannerPlacement::At(AdPosition::BottomLeft));
  Record(*banner, bannerEvents);
  banner->Load(AdRequest::Builder().Build());
  bannerEvents.WaitFor(1);

  // The banner covers x from 0 to 320 and y from 550 to 600, with y counted from the top, so (400,
  // 100) misses it and (10, 590) hits.
  EXPECT_FALSE(sdk.TapThrough(400, 100));
  EXPECT_TRUE(sdk.TapThrough(10, 590));
  EXPECT_EQ(bannerEvents.WaitFor(4), (Strings{"loaded", "opening", "left", "closed"}));

  LoadedRewarded(sdk, videoEvents)->Show();
  videoEvents.WaitFor(3);
  EXPECT_TRUE(sdk.TapThrough(400, 100)) << "the full-screen card covers the whole window";
  // A tap on the banner opens, leaves and closes. In the video it adds only "left", as the card
  // was open already.
  EXPECT_EQ(videoEvents.WaitFor(4), (Strings{"loaded", "opening", "started", "left"}));
  EXPECT_EQ(bannerEvents.Events().size(), 4u);
}

TEST(SimulatedAdsSdk, DestroyingTheSdkDropsEventsStillDue) {
  AdsSimulatorSettings settings = Fast();
  settings.loadSeconds = 0.1;
  EventRecorder events;
  std::shared_ptr<InterstitialAd> survivor;
  {
    SimulatedAdsSdk sdk(settings);
    survivor = sdk.CreateInterstitial("unit");
    Record(*survivor, events);
    survivor->Load(AdRequest::Builder().Build());
  }
  // The load was due after 0.1 seconds, so its event would have come by now. The calls that
  // follow, on a view that outlives its SDK, must load nothing and raise nothing.
  std::this_thread::sleep_for(250ms);
  survivor->Load(AdRequest::Builder().Build());
  survivor->Show();
  EXPECT_FALSE(survivor->IsLoaded());
  EXPECT_TRUE(events.Events().empty());
}

TEST(SimulatedAdsSdk, EveryLoadAndShowIsWrittenToTheDataFolder) {
  kits_test::TempFolder folder;
  JsonLinesAdCallLog calls(folder.path());
  EventRecorder events;
  const AdRequest personal = AdRequest::Builder().Build();
  const AdRequest npa = AdRequest::Builder().AddExtra("npa", "1").Build();
  {
    SimulatedAdsSdk sdk(Fast(), &calls);
    auto banner = sdk.CreateBanner("big-unit", AdSize::Custom(120, 320), BannerPlacement::Custom(18, 160));
    auto interstitial = sdk.CreateInterstitial("inter-unit");
    auto video = sdk.RewardedVideo();
    Record(*interstitial, events);
    Record(*video, events);
    banner->Load(npa);
    interstitial->Show();                 // nothing loaded yet
    interstitial->Load(personal);
    interstitial->Load(npa);              // replaces the first load
    video->Load(personal, "video-unit");
    // Two events, though three loads were made on the recorded ads: the first interstitial load
    // was replaced before it could report.
    events.WaitFor(2);
    interstitial->Show();
    ASSERT_TRUE(sdk.Overlays().card.has_value());
    EXPECT_EQ(sdk.Overlays().card->label, "Test Ad: interstitial\nnon-personalised");
    video->Show();                        // the interstitial's card is still up
    banner->Destroy();
    banner->Load(personal);               // a destroyed view loads nothing
    sdk.TapClose();
  }
  std::ifstream in(folder.path() / "ads.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // nlohmann::json keeps object keys sorted, so dump gives one fixed text for each record and
    // plain strings can be compared. The time differs from run to run, so it is removed once its
    // presence is checked.
    nlohmann::json record = nlohmann::json::parse(line);
    EXPECT_TRUE(record.contains("time"));
    record.erase("time");
    lines.push_back(record.dump());
  }
  // A refused show is written too, with shown false. A show carries the extras of the ad's latest
  // load: none before the interstitial has loaded, then npa from the load that replaced the first.
  // The load on the destroyed banner and the tap leave no line.
  EXPECT_EQ(lines, (Strings{
      R"({"adUnit":"big-unit","call":"load","extras":{"npa":"1"},"format":"banner","size":"120x320"})",
      R"({"adUnit":"inter-unit","call":"show","extras":{},"format":"interstitial","shown":false})",
      R"({"adUnit":"inter-unit","call":"load","extras":{},"format":"interstitial"})",
      R"({"adUnit":"inter-unit","call":"load","extras":{"npa":"1"},"format":"interstitial"})",
      R"({"adUnit":"video-unit","call":"load","extras":{},"format":"rewarded_video"})",
      R"({"adUnit":"inter-unit","call":"show","extras":{"npa":"1"},"format":"interstitial","shown":true})",
      R"({"adUnit":"video-unit","call":"show","extras":{},"format":"rewarded_video","shown":false})",
  }));
}

TEST(SimulatedAdsSdk, TheRewardedVideoIsOneObject) {
  SimulatedAdsSdk sdk(Fast());
  EXPECT_EQ(sdk.RewardedVideo(), sdk.RewardedVideo());
}

}  // namespace

// gtest finds PrintTo through the namespace of its argument, and that lookup passes over unnamed
// namespaces, so the function stands between two of them. Without it a failed comparison would
// print the rectangle as raw bytes.
void PrintTo(const PixelRect& r, std::ostream* out) { *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }

namespace {

TEST(PlaceBanner, PlacesEachAnchorInPixels) {
  const ScreenMetrics phone{1080, 1920, 480};   // 360 x 640 dp
  const AdSize small = AdSize::Custom(100, 50);  // 300 x 150 px
  // The insets leave 2532 - 141 - 141 = 2250 pixels of safe width and 63 unused at the bottom. At
  // 3 pixels per dp the screen is 390 dp tall, which makes a smart banner 32 dp or 96 pixels high,
  // so its top lies at 1170 - 63 - 96 = 1011.
  const ScreenMetrics notched{2532, 1170, 480, 0, 141, 63, 141};
  struct Case {
    AdSize size;
    BannerPlacement placement;
    ScreenMetrics screen;
    PixelRect expected;
  };
  // The height of a smart banner steps with the screen's height in dp: 400 gives 32, 640 and 720
  // give 50, 800 gives 90. A centred small banner starts at (1080 - 300) / 2 = 390, a right-hand
  // one at 1080 - 300 = 780. A dpi of 0 counts as one pixel per dp, so Custom(18, 160) stays at
  // (18, 160).
  const Case cases[] = {
      {AdSize::Smart(), BannerPlacement::At(AdPosition::Top), phone, {0, 0, 1080, 150}},
      {AdSize::Smart(), BannerPlacement::At(AdPosition::Bottom), {1280, 800, 160}, {0, 710, 1280, 90}},
      {AdSize::Smart(), BannerPlacement::At(AdPosition::Top), {1280, 720, 160}, {0, 0, 1280, 50}},
      {AdSize::Smart(), BannerPlacement::At(AdPosition::Top), {800, 400, 160}, {0, 0, 800, 32}},
      {small, BannerPlacement::At(AdPosition::Top), phone, {390, 0, 300, 150}},
      {small, BannerPlacement::At(AdPosition::TopRight), phone, {780, 0, 300, 150}},
      {small, BannerPlacement::At(AdPosition::BottomLeft), phone, {0, 1770, 300, 150}},
      {small, BannerPlacement::At(AdPosition::BottomRight), phone, {780, 1770, 300, 150}},
      {small, BannerPlacement::At(AdPosition::Center), phone, {390, 885, 300, 150}},
      {small, BannerPlacement::Custom(18, 160), phone, {54, 480, 300, 150}},
      {small, BannerPlacement::Custom(18, 160), {1080, 1920, 0}, {18, 160, 100, 50}},
      // A notched phone in landscape: anchors count from the safe area, a smart banner spans it.
      {AdSize::Smart(), BannerPlacement::At(AdPosition::Bottom), notched, {141, 1011, 2250, 96}},
      {small, BannerPlacement::At(AdPosition::TopRight), notched, {2091, 0, 300, 150}},
      {small, BannerPlacement::Custom(18, 160), notched, {195, 480, 300, 150}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceBanner(c.size, c.placement, c.screen), c.expected)
        << "anchor " << static_cast<int>(c.placement.anchor) << " dpi " << c.screen.dpi;
  }
}

// The close X: never under 44 CSS pixels (the browser reports 96 dpi per CSS pixel), and inside the
// safe area, its margin included.
TEST(PlaceCloseButton, IsFingerSizedInsideTheSafeArea) {
  struct Case {
    const char* what;
    ScreenMetrics screen;
    // This is the test's own yardstick and is not passed to PlaceCloseButton, which gets only the
    // screen. On the phone 288 dpi is 3 x 96, so the button must be at least 44 x 3 = 132 pixels
    // wide.
    float pixelsPerCss;
  };
  const Case cases[] = {
      {"phone 390 x 844 at 3", {1170, 2532, 288}, 3},
      {"the same phone in landscape behind a notch", {2532, 1170, 288, 0, 141, 63, 141}, 3},
      {"desktop window", {1280, 720, 96}, 1},
      {"small window, density unknown", {320, 240, 0}, 1},
  };
  for (const Case& c : cases) {
    const PixelRect close = PlaceCloseButton(c.screen);
    const PixelRect safe = SafeArea(c.screen);
    EXPECT_EQ(close.width, close.height) << c.what;
    EXPECT_GE(close.width, 44 * c.pixelsPerCss) << c.what;
    EXPECT_GT(close.x, safe.x + safe.width / 2) << c.what << ": not on the right";
    EXPECT_LT(close.y + close.height, safe.y + safe.height / 2) << c.what << ": not at the top";
    EXPECT_LE(close.x + close.width, safe.x + safe.width) << c.what << ": in the right inset";
    EXPECT_GE(close.y, safe.y) << c.what << ": in the top inset";
  }
}

}  // namespace
}  // namespace platform::kits
