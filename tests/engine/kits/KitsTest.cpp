/*
 * Checks the kit registry and the fakes that tests put in place of real kits. The registry tests
 * share the process-wide Kits(), so they either start from ResetKits() or put the defaults back
 * before they end. The tests of the fakes call the app-facing interface on one side and, on the
 * other, the fake's own controls, which decide when a callback fires. No test here waits on a
 * clock: deferred answers come from an explicit call or from draining the main thread queue.
 */
#include "engine/kits/Kits.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/kits/JsonLinesAnalytics.h"
#include "engine/kits/fakes/FakeKits.h"

#include "KitsTestSupport.h"

#include <gtest/gtest.h>

namespace platform::kits {
namespace {

TEST(Kits, EveryKitIsThereBeforeTheAppInstallsAny) {
  ResetKits();
  const KitSet& kits = Kits();
  ASSERT_NE(kits.ads, nullptr);
  ASSERT_NE(kits.analytics, nullptr);
  ASSERT_NE(kits.social, nullptr);
  ASSERT_NE(kits.networkConsent, nullptr);
  ASSERT_NE(kits.publisher, nullptr);
  ASSERT_NE(kits.notifications, nullptr);
  ASSERT_NE(kits.device, nullptr);
  kits.analytics->LogEvent("ignored");
  kits.ads->RewardedVideo()->Show();
  kits.notifications->Cancel(1234);
  EXPECT_TRUE(kits.device->IsInternetReachable());
}

TEST(Kits, InstalledKitsAreUsedAndMissingOnesFallBack) {
  kits_test::TempFolder folder;
  JsonLinesAnalytics analytics(folder.path());
  KitSet chosen;
  chosen.analytics = &analytics;
  InstallKits(chosen);
  EXPECT_EQ(Kits().analytics, &analytics);
  EXPECT_NE(Kits().publisher, nullptr);
  // Must run before analytics goes out of scope, because the registry holds its raw address. The
  // checks above are EXPECT, not ASSERT, so a failed one still gets here.
  ResetKits();
  EXPECT_NE(Kits().analytics, &analytics);
}

TEST(Kits, FakeKitsRecordForTheTestAndResetAfterIt) {
  {
    FakeKits fakes;
    Kits().analytics->LogEvent("earn_virtual_currency", "coins", std::int64_t{200});
    Kits().publisher->GameStarted(1);
    Kits().social->Initialize([] { Kits().social->ActivateApp(); });
    Kits().networkConsent->SetThirdNetworkConsentStatus(ConsentStatus::Denied);
    NotificationRequest reminder;
    reminder.id = 1234;
    reminder.delaySeconds = 60;
    Kits().notifications->ScheduleCustom(reminder);

    EXPECT_EQ(fakes.analytics.events,
              (std::vector<RecordedEvent>{{"earn_virtual_currency", "coins", std::int64_t{200}}}));
    EXPECT_EQ(fakes.publisher.reports, (std::vector<PublisherReport>{{PublisherReport::Kind::GameStarted, 1, false, 0}}));
    // The callback goes back through Kits() from inside Initialize, so this order also shows that
    // the initialize call is recorded before its callback runs.
    EXPECT_EQ(fakes.social.calls, (std::vector<std::string>{"initialize+callback", "activateApp"}));
    EXPECT_EQ(fakes.networkConsent.calls, std::vector<std::string>{"third.status=denied"});
    ASSERT_EQ(fakes.notifications.pending.size(), 1u);
    // A delay of 60 seconds gives a due time of 60, so the fake's clock has to stand at 0 when the
    // reminder is scheduled.
    EXPECT_EQ(fakes.notifications.pending[0].dueUtcSeconds, 60);
  }
  EXPECT_FALSE(Kits().social->IsInitialized()) << "fresh defaults after the test";
}

TEST(FakeAdsSdk, RecordsLoadsAndLetsTheTestRaiseEvents) {
  FakeAdsSdk sdk;
  std::vector<std::string> seen;
  sdk.Initialize([&](const InitStatus&) { seen.push_back("initialised"); });
  EXPECT_TRUE(seen.empty());
  sdk.CompleteInitialization();

  auto banner = sdk.CreateBanner("banner-unit", AdSize::Smart(), BannerPlacement::At(AdPosition::Top));
  int handler = banner->events.loaded.Attach([&] { seen.push_back("banner loaded"); });
  banner->Load(AdRequest::Builder().AddExtra("npa", "1").Build());
  sdk.banners[0]->Fill();
  banner->events.loaded.Detach(handler);
  // The handler is detached by now, so this second fill must leave "banner loaded" in seen only
  // once.
  sdk.banners[0]->Fill();

  auto video = sdk.RewardedVideo();
  video->rewarded.Attach([&](const Reward& r) { seen.push_back("reward " + r.type); });
  video->Load(AdRequest::Builder().Build(), "rewarded-unit");
  sdk.rewarded->Fill();
  EXPECT_TRUE(video->IsLoaded());
  video->Show();
  EXPECT_FALSE(video->IsLoaded()) << "a shown video is used up";
  sdk.rewarded->Reward();

  EXPECT_EQ(seen, (std::vector<std::string>{"initialised", "banner loaded", "reward coins"}));
  EXPECT_EQ(sdk.banners[0]->requests.at(0).Extra("npa"), "1");
  EXPECT_EQ(sdk.rewarded->adUnitIds, std::vector<std::string>{"rewarded-unit"});
}

TEST(FakeDeviceServices, AnswersDownloadsThroughTheMainThreadQueue) {
  FakeDeviceServices device;
  device.responses["https://example.org/policy.txt"] = {true, 200, "policy", ""};
  std::vector<std::string> bodies;
  device.Download("https://example.org/policy.txt", [&](const DownloadResult& r) { bodies.push_back(r.body); });
  // No response is prepared for this URL, so the request stays in device.downloads, at index 0,
  // until Respond answers it.
  device.Download("https://example.org/slow", [&](const DownloadResult& r) { bodies.push_back(r.error); });
  EXPECT_TRUE(bodies.empty()) << "answers arrive at the next drain, never inside Download";
  MainThread().Drain();
  ASSERT_EQ(device.downloads.size(), 1u);
  device.Respond(0, {false, 0, "", "timed out"});
  MainThread().Drain();
  EXPECT_EQ(bodies, (std::vector<std::string>{"policy", "timed out"}));
}

TEST(Signal, AHandlerMayDetachItselfWhileFiring) {
  Signal<int> signal;
  std::vector<int> seen;
  // The lambda captures self by reference because Attach returns the id only after the lambda
  // exists; a copy would stay 0. Fire(1) gives 1, then 10 from the second handler, which the
  // detaching must not skip. Fire(2) reaches only the second handler and gives 20.
  int self = 0;
  self = signal.Attach([&](int v) {
    seen.push_back(v);
    signal.Detach(self);
  });
  signal.Attach([&](int v) { seen.push_back(v * 10); });
  signal.Fire(1);
  signal.Fire(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  EXPECT_EQ(signal.Count(), 1u);
}

}  // namespace
}  // namespace platform::kits
