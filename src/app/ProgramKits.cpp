/*
 * Builds the kits over one data folder and lends the process pointers to them. This object keeps
 * ownership, so it has to outlive the run that uses them.
 */
#include "app/ProgramKits.h"

#include "engine/kits/AdsSimulatorSettings.h"
#include "engine/kits/Kits.h"

namespace platform::app {
namespace {

kits::AdsSimulatorSettings AdsSettings(const std::filesystem::path& dataFolder, bool headless, uint32_t seed) {
  kits::AdsSimulatorSettings defaults;
  // Seed and headless choice go in as defaults, before "ads.json" is read.
  defaults.seed = seed;
  if (headless) defaults.autoWatch = kits::AutoWatch::WatchToEnd;
  return kits::LoadAdsSettings(dataFolder / "ads.json", defaults);
}

}  // namespace

ProgramKits::ProgramKits(const std::filesystem::path& dataFolder, bool headless, uint32_t seed)
    : adCalls_(dataFolder),
      ads_(std::make_unique<kits::SimulatedAdsSdk>(AdsSettings(dataFolder, headless, seed), &adCalls_)),
      analytics_(dataFolder),
      publisher_(dataFolder),
      notifications_(dataFolder) {}

void ProgramKits::Install() {
  kits::InstallKits({ads_.get(), &analytics_, &social_, &consent_, &publisher_, &notifications_, &device_});
}

// Runs before the members are destroyed, so the installed pointers are dropped while the kits
// still exist.
ProgramKits::~ProgramKits() { kits::ResetKits(); }

}  // namespace platform::app
