/*
 * Builds the desktop kits over one data folder and registers them for the process. Install hands
 * out plain pointers to the members, so the object must outlive their use.
 */
#include "platform/app/DesktopKits.h"

#include "platform/kits/AdsSimulatorSettings.h"
#include "platform/kits/Kits.h"

namespace platform::app {
namespace {

kits::AdsSimulatorSettings AdsSettings(const std::filesystem::path& dataFolder, bool headless, uint32_t seed) {
  kits::AdsSimulatorSettings defaults;
  defaults.seed = seed;
  if (headless) defaults.autoWatch = kits::AutoWatch::WatchToEnd;
  return kits::LoadAdsSettings(dataFolder / "ads.json", defaults);
}

}  // namespace

DesktopKits::DesktopKits(const std::filesystem::path& dataFolder, bool headless, uint32_t seed)
    : adCalls_(dataFolder),
      ads_(std::make_unique<kits::SimulatedAdsSdk>(AdsSettings(dataFolder, headless, seed), &adCalls_)),
      analytics_(dataFolder),
      publisher_(dataFolder),
      notifications_(dataFolder) {}

void DesktopKits::Install() {
  kits::InstallKits({ads_.get(), &analytics_, &social_, &consent_, &publisher_, &notifications_, &device_});
}

// The body runs before the members are destroyed, so the kits are uninstalled while they still
// exist.
DesktopKits::~DesktopKits() { kits::ResetKits(); }

}  // namespace platform::app
