/*
 * Holds one process-wide set of kit pointers and fills each gap from a set of fakes it owns,
 * either on an install or on the first access.
 */
#include "engine/kits/Kits.h"

#include "engine/kits/fakes/FakeKits.h"

#include <memory>

namespace platform::kits {
namespace {

struct Registry {
  std::unique_ptr<FakeKitSet> defaults = std::make_unique<FakeKitSet>();
  KitSet installed;
};

Registry& registry() {
  // Built on first use, so it does not depend on the order in which other static objects start.
  static Registry instance;
  return instance;
}

template <class Kit>
Kit* Or(Kit* chosen, Kit* fallback) {
  return chosen ? chosen : fallback;
}

}  // namespace

const KitSet& Kits() {
  Registry& r = registry();
  // InstallKits fills every entry, so a null `ads` means that nothing was installed yet.
  if (!r.installed.ads) InstallKits({});
  return r.installed;
}

void InstallKits(const KitSet& kits) {
  KitSet fallback = registry().defaults->Pointers();
  registry().installed = KitSet{
      Or(kits.ads, fallback.ads),
      Or(kits.analytics, fallback.analytics),
      Or(kits.social, fallback.social),
      Or(kits.networkConsent, fallback.networkConsent),
      Or(kits.publisher, fallback.publisher),
      Or(kits.notifications, fallback.notifications),
      Or(kits.device, fallback.device),
  };
}

void ResetKits() {
  // This destroys the previous fakes, so the reinstall must follow at once, and fake pointers
  // saved earlier become invalid.
  registry().defaults = std::make_unique<FakeKitSet>();
  InstallKits({});
}

}  // namespace platform::kits
