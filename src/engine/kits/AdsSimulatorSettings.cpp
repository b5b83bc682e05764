/*
 * Checks and stores the ads simulator's settings, given as JSON values. ApplyAdsSetting looks the
 * key up in a table of setters, and the setter found checks the value before it writes the field.
 * LoadAdsSettings sends each entry of a file through that same path, so a bad entry costs only
 * itself. Setters return nothing on success and otherwise a phrase starting with "expects", which
 * ApplyAdsSetting completes into a message.
 */
#include "engine/kits/AdsSimulatorSettings.h"

#include "engine/base/Log.h"
#include "engine/data/FileText.h"

#include <fmt/format.h>

#include <functional>
#include <map>

namespace platform::kits {
namespace {

using Json = nlohmann::json;
using Setter = std::function<std::optional<std::string>(AdsSimulatorSettings&, const Json&)>;

// Longer waits than a day are no simulation of an ads service, and far longer ones overflow the timers.
constexpr double kMaxSeconds = 24 * 3600;

// Makes a setter for whichever duration field the member pointer names, so the three durations
// share one range check. Both ends count: 0 and 86400 are accepted.
Setter Seconds(double AdsSimulatorSettings::*field) {
  return [field](AdsSimulatorSettings& s, const Json& v) -> std::optional<std::string> {
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > kMaxSeconds) {
      return "expects a number of seconds from 0 to 86400";
    }
    s.*field = v.get<double>();
    return std::nullopt;
  };
}

Setter Text(std::string AdsSimulatorSettings::*field) {
  return [field](AdsSimulatorSettings& s, const Json& v) -> std::optional<std::string> {
    if (!v.is_string()) return "expects a string";
    s.*field = v.get<std::string>();
    return std::nullopt;
  };
}

std::optional<std::string> SetFillRate(AdsSimulatorSettings& s, const Json& v) {
  if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) return "expects a number from 0 to 1";
  s.fillRate = v.get<double>();
  return std::nullopt;
}

std::optional<std::string> SetSeed(AdsSimulatorSettings& s, const Json& v) {
  // The integer test comes first because get would quietly cut 1.5 down to 1. Reading 64 bits wide
  // lets 4294967296 be seen as too large instead of wrapping to 0.
  if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > UINT32_MAX) {
    return "expects a whole number from 0 to 4294967295";
  }
  s.seed = v.get<std::uint32_t>();
  return std::nullopt;
}

std::optional<std::string> SetAutoWatch(AdsSimulatorSettings& s, const Json& v) {
  // Booleans are handled before the names, since the lookup below takes strings only; any other
  // type ends up as not found and gets the same error as an unknown word.
  if (v.is_boolean()) {
    s.autoWatch = v.get<bool>() ? AutoWatch::WatchToEnd : AutoWatch::CloseEarly;
    return std::nullopt;
  }
  static const std::map<std::string, AutoWatch, std::less<>> names = {
      {"manual", AutoWatch::Manual}, {"on", AutoWatch::WatchToEnd}, {"off", AutoWatch::CloseEarly}};
  auto found = v.is_string() ? names.find(v.get<std::string>()) : names.end();
  if (found == names.end()) return "expects \"manual\", \"on\" or \"off\"";
  s.autoWatch = found->second;
  return std::nullopt;
}

std::optional<std::string> SetRewardAmount(AdsSimulatorSettings& s, const Json& v) {
  if (!v.is_number()) return "expects a number";
  s.rewardAmount = v.get<double>();
  return std::nullopt;
}

// Built on the first call and shared afterwards. The transparent comparator std::less<> lets
// ApplyAdsSetting search with a string_view without making a string. A new setting needs its entry
// here, or its key is reported as unknown.
const std::map<std::string, Setter, std::less<>>& Setters() {
  static const std::map<std::string, Setter, std::less<>> setters = {
      {"fillRate", SetFillRate},
      {"loadSeconds", Seconds(&AdsSimulatorSettings::loadSeconds)},
      {"initSeconds", Seconds(&AdsSimulatorSettings::initSeconds)},
      {"seed", SetSeed},
      {"failureMessage", Text(&AdsSimulatorSettings::failureMessage)},
      {"rewardedSeconds", Seconds(&AdsSimulatorSettings::rewardedSeconds)},
      {"interstitialSeconds", Seconds(&AdsSimulatorSettings::interstitialSeconds)},
      {"autoWatch", SetAutoWatch},
      {"rewardType", Text(&AdsSimulatorSettings::rewardType)},
      {"rewardAmount", SetRewardAmount},
  };
  return setters;
}

}  // namespace

std::optional<std::string> ApplyAdsSetting(AdsSimulatorSettings& settings, std::string_view key, const Json& value) {
  auto found = Setters().find(key);
  if (found == Setters().end()) return fmt::format("unknown ads setting `{}`", key);
  if (auto error = found->second(settings, value)) {
    // Text from a command line need not be UTF-8; the strict dump would throw on it.
    std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // For fillRate set to 2 this reads: ads setting `fillRate` expects a number from 0 to 1, got
    // 2.
    return fmt::format("ads setting `{}` {}, got {}", key, *error, shown);
  }
  return std::nullopt;
}

AdsSimulatorSettings LoadAdsSettings(const std::filesystem::path& file, AdsSimulatorSettings defaults) {
  FileText read = ReadFileText(file, kMaxDataFileBytes);
  if (!read.text) {
    if (!read.missing) log::Warn(fmt::format("{} {}; using the defaults", file.string(), read.error));
    return defaults;
  }
  // The last two arguments turn exceptions off and allow comments. Malformed text then yields a
  // discarded value, which is not an object, so the check below covers both broken JSON and a
  // wrong top-level type.
  Json root = Json::parse(*read.text, nullptr, false, true);
  if (!root.is_object()) {
    log::Warn(fmt::format("{}: expects a JSON object of ads settings; using the defaults", file.string()));
    return defaults;
  }
  for (const auto& [key, value] : root.items()) {
    // Writes into the by-value parameter, so entries that fail, and settings the file leaves out,
    // keep the caller's defaults.
    if (auto error = ApplyAdsSetting(defaults, key, value)) log::Warn(fmt::format("{}: {}", file.string(), *error));
  }
  return defaults;
}

}  // namespace platform::kits
