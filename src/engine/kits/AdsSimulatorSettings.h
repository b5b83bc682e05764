#pragma once
// Tuning of the ads simulator. The app fills it from "ads.json" in the data folder and from its
// command line (both through ApplyAdsSetting, so they accept the same keys and values).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::kits {

/// Who watches full-screen ads when nobody taps them.
enum class AutoWatch {
  Manual,       // a person closes them (TapClose); rewarded videos pay when their countdown ends
  WatchToEnd,   // they run to their end and close themselves; rewarded videos pay
  CloseEarly,   // they close themselves as soon as they open; rewarded videos pay nothing
};

struct AdsSimulatorSettings {
  double fillRate = 1;                    // 0..1: share of loads that fill
  double loadSeconds = 0.5;               // real seconds from a load to its event
  double initSeconds = 0.2;               // real seconds from Initialize to its callback
  std::uint32_t seed = 1;                 // seeds the fill draws
  std::string failureMessage = "No fill";
  double rewardedSeconds = 5;             // real seconds a rewarded video must run to pay
  double interstitialSeconds = 3;         // real seconds an interstitial stays up with WatchToEnd
  AutoWatch autoWatch = AutoWatch::Manual;
  std::string rewardType = "coins";
  double rewardAmount = 1;
};

/// Sets the setting `key` from `value`. Keys are the field names above; "autoWatch" takes
/// "manual", "on" (or true: WatchToEnd) and "off" (or false: CloseEarly). Returns what is wrong when
/// the key is unknown or the value does not fit; `settings` is then unchanged.
std::optional<std::string> ApplyAdsSetting(AdsSimulatorSettings& settings, std::string_view key,
                                           const nlohmann::json& value);

/// `defaults` overridden by the object in `file` (comments allowed). A missing file gives `defaults`;
/// a damaged file or a bad entry is logged with file and key, and the rest still applies.
AdsSimulatorSettings LoadAdsSettings(const std::filesystem::path& file, AdsSimulatorSettings defaults = {});

}  // namespace platform::kits
