// The ads simulator's settings from arbitrary bytes: as the settings file, and as one "key=value"
// setting with a text value (the form a command line gives). Whatever comes in, the settings that
// come out are in range, and a setting that is refused changes nothing.
#include "engine/base/Log.h"
#include "engine/kits/AdsSimulatorSettings.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::kits::AdsSimulatorSettings;
using velkaro_fuzz::Require;

bool Seconds(double value) { return std::isfinite(value) && value >= 0; }

void CheckRange(const AdsSimulatorSettings& s) {
  Require(s.fillRate >= 0 && s.fillRate <= 1, "the fill rate is a share");
  Require(Seconds(s.loadSeconds) && Seconds(s.initSeconds) && Seconds(s.rewardedSeconds) && Seconds(s.interstitialSeconds),
          "every duration is a finite number of seconds");
  Require(std::isfinite(s.rewardAmount), "the reward is a finite amount");
}

bool Same(const AdsSimulatorSettings& a, const AdsSimulatorSettings& b) {
  return a.fillRate == b.fillRate && a.loadSeconds == b.loadSeconds && a.initSeconds == b.initSeconds &&
         a.seed == b.seed && a.failureMessage == b.failureMessage && a.rewardedSeconds == b.rewardedSeconds &&
         a.interstitialSeconds == b.interstitialSeconds && a.autoWatch == b.autoWatch && a.rewardType == b.rewardType &&
         a.rewardAmount == b.rewardAmount;
}

const fs::path& File() {
  static const fs::path file = [] {
    platform::log::SetConsole(false);
    return fs::temp_directory_path() / ("velkaro-fuzz-ads-" + std::to_string(::getpid()) + ".json");
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::ofstream(File(), std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
  CheckRange(platform::kits::LoadAdsSettings(File()));

  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return 0;
  AdsSimulatorSettings settings;
  const AdsSimulatorSettings before = settings;
  nlohmann::json value = std::string(text.substr(equals + 1));
  if (platform::kits::ApplyAdsSetting(settings, text.substr(0, equals), value)) {
    Require(Same(settings, before), "a refused setting changes nothing");
  }
  CheckRange(settings);
  return 0;
}
