/*
 * Both reports start from a shared time-and-name record, add their own fields and append one line,
 * ignoring a failed write.
 */
#include "engine/kits/JsonLinesPublisherKit.h"

#include "engine/kits/JsonLines.h"

namespace platform::kits {
namespace {

nlohmann::ordered_json Report(const char* name) {
  nlohmann::ordered_json record;
  record["time"] = UtcTimestamp();
  record["report"] = name;
  return record;
}

}  // namespace

JsonLinesPublisherKit::JsonLinesPublisherKit(const std::filesystem::path& dataFolder)
    : file_(dataFolder / "publisher.jsonl") {}

void JsonLinesPublisherKit::GameStarted(int level) {
  auto record = Report("game_started");
  record["level"] = level;
  file_.Append(record);
}

void JsonLinesPublisherKit::GameFinished(bool levelComplete, float score) {
  auto record = Report("game_finished");
  record["levelComplete"] = levelComplete;
  // The float widens to double, so 0.1f is written as 0.10000000149011612; a NaN or infinity
  // becomes null.
  record["score"] = score;
  file_.Append(record);
}

}  // namespace platform::kits
