#pragma once
// Recording fakes of every kit; FakeKits installs a fresh set for the lifetime of a test.
//   platform::kits::FakeKits kits;     // in a test or fixture
//   ... run the code under test ...
//   EXPECT_EQ(kits.analytics.events.size(), 1u);
#include "engine/kits/Kits.h"
#include "engine/kits/RecordingNetworkConsent.h"
#include "engine/kits/fakes/FakeAdsSdk.h"
#include "engine/kits/fakes/FakeAnalyticsSdk.h"
#include "engine/kits/fakes/FakeDeviceServices.h"
#include "engine/kits/fakes/FakeNotificationKit.h"
#include "engine/kits/fakes/FakePublisherKit.h"
#include "engine/kits/fakes/FakeSocialSdk.h"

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
