/*
 * Turns each ad call into an ordered JSON record, built from the call alone, and appends it under
 * a lock. Insertion order fixes the key order in the line.
 */
#include "engine/kits/JsonLinesAdCallLog.h"

#include <fmt/format.h>

namespace platform::kits {
namespace {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::RewardedVideo: return "rewarded_video";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

std::string SizeName(const AdSize& size) {
  return size.smart ? std::string("smart") : fmt::format("{}x{}", size.widthDp, size.heightDp);
}

}  // namespace

JsonLinesAdCallLog::JsonLinesAdCallLog(const std::filesystem::path& dataFolder) : file_(dataFolder / "ads.jsonl") {}

void JsonLinesAdCallLog::Record(const AdCall& call) {
  nlohmann::ordered_json record;
  record["time"] = UtcTimestamp();
  record["call"] = call.kind == AdCall::Kind::Load ? "load" : "show";
  record["format"] = FormatName(call.format);
  record["adUnit"] = call.adUnitId;
  // Set before the loop so that a call without extras still writes an empty object.
  record["extras"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : call.extras) record["extras"][key] = value;
  if (call.format == AdFormat::Banner) record["size"] = SizeName(call.size);
  if (call.kind == AdCall::Kind::Show) record["shown"] = call.shown;
  // JsonLinesFile has no lock of its own; holding this one for the append alone keeps lines whole
  // and its failure flag consistent.
  std::lock_guard lock(mutex_);
  file_.Append(record);
}

}  // namespace platform::kits
