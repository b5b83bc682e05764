#pragma once
// Recording fakes of every kit; FakeKits installs a fresh set for the lifetime of a test.
//   platform::kits::FakeKits kits;     // in a test or fixture
//   ... run the code under test ...
//   EXPECT_EQ(kits.analytics.events.size(), 1u);
#include "platform/kits/Kits.h"
#include "platform/kits/RecordingNetworkConsent.h"
#include "platform/kits/fakes/FakeAdsSdk.h"
#include "platform/kits/fakes/FakeAnalyticsSdk.h"
#include "platform/kits/fakes/FakeDeviceServices.h"
#include "platform/kits/fakes/FakeNotificationKit.h"
#include "platform/kits/fakes/FakePublisherKit.h"
#include "platform/kits/fakes/FakeSocialSdk.h"

namespace platform::kits {

/// One recording fake of every kit.
struct FakeKitSet {
  FakeAdsSdk ads;
  FakeAnalyticsSdk analytics;
  FakeSocialSdk social;
  RecordingNetworkConsent networkConsent;
  FakePublisherKit publisher;
  FakeNotificationKit notifications;
  FakeDeviceServices device;

  /// Pointers to every fake, for InstallKits.
  KitSet Pointers() { return {&ads, &analytics, &social, &networkConsent, &publisher, &notifications, &device}; }
};

/// Installs its fakes while it lives; resets the kits when it goes.
struct FakeKits : FakeKitSet {
  FakeKits() { InstallKits(Pointers()); }
  ~FakeKits() { ResetKits(); }
  FakeKits(const FakeKits&) = delete;
  FakeKits& operator=(const FakeKits&) = delete;
};

}  // namespace platform::kits
