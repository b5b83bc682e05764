#pragma once
// The process-wide access point to the outside kits. The app installs its desktop kits at start-up;
// until then, and after ResetKits, every entry points at an in-memory recording fake, so code that
// reaches a kit never finds it missing.
#include "engine/kits/AdsSdk.h"
#include "engine/kits/AnalyticsSdk.h"
#include "engine/kits/DeviceServices.h"
#include "engine/kits/NetworkConsent.h"
#include "engine/kits/NotificationKit.h"
#include "engine/kits/PublisherKit.h"
#include "engine/kits/SocialSdk.h"

namespace platform::kits {

/// Non-owning pointers to one implementation of each kit.
struct KitSet {
  AdsSdk* ads = nullptr;
  AnalyticsSdk* analytics = nullptr;
  SocialSdk* social = nullptr;
  NetworkConsent* networkConsent = nullptr;
  PublisherKit* publisher = nullptr;
  NotificationKit* notifications = nullptr;
  DeviceServices* device = nullptr;
};

/// The installed kits; no entry is null. Main thread.
const KitSet& Kits();
/// Installs `kits`, which must outlive their use; null entries fall back to the in-memory fakes. Main thread.
void InstallKits(const KitSet& kits);
/// Back to fresh in-memory fakes for every kit. Main thread.
void ResetKits();

}  // namespace platform::kits
