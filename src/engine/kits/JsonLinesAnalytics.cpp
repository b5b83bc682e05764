/*
 * Each LogEvent overload starts from the same time-and-name record, adds its parameter if it has
 * one, and appends the line at once. The result of Append is ignored, so a failed write never
 * reaches the caller.
 */
#include "engine/kits/JsonLinesAnalytics.h"

#include "engine/kits/JsonLines.h"

namespace platform::kits {
namespace {

nlohmann::ordered_json Event(std::string_view name) {
  nlohmann::ordered_json record;
  record["time"] = UtcTimestamp();
  record["event"] = name;
  return record;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder) : file_(dataFolder / "analytics.jsonl") {}

void JsonLinesAnalytics::LogEvent(std::string_view name) { file_.Append(Event(name)); }

void JsonLinesAnalytics::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  auto record = Event(name);
  record["param"] = parameter;
  record["value"] = value;
  file_.Append(record);
}

void JsonLinesAnalytics::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
  auto record = Event(name);
  record["param"] = parameter;
  // Stored as a JSON number: 7 here is written as 7, while the string overload writes "7" in
  // quotes.
  record["value"] = value;
  file_.Append(record);
}

}  // namespace platform::kits
