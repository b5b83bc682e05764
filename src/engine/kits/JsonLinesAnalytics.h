#pragma once
// Desktop analytics: one JSON line per event in "analytics.jsonl" in the data folder,
// {"time":"<UTC>","event":"<name>"} plus "param" and "value" when the event has a parameter.
#include "engine/kits/AnalyticsSdk.h"

#include "engine/kits/JsonLines.h"

#include <filesystem>

namespace platform::kits {

class JsonLinesAnalytics final : public AnalyticsSdk {
public:
  /// Writes to `dataFolder`/analytics.jsonl; the folder must exist.
  explicit JsonLinesAnalytics(const std::filesystem::path& dataFolder);

  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
  void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;

  /// The file events go to.
  const std::filesystem::path& File() const { return file_.path(); }

private:
  JsonLinesFile file_;
};

}  // namespace platform::kits
