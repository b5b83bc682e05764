#pragma once
// A recording analytics SDK for tests; it can be told to fail so callers' error paths can be tested.
#include "engine/kits/AnalyticsSdk.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::kits {

struct RecordedEvent {
  std::string name;
  std::string parameter;                                        // "" without a parameter
  std::variant<std::monostate, std::string, std::int64_t> value;  // monostate without a parameter

  friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

class FakeAnalyticsSdk final : public AnalyticsSdk {
public:
  /// Each throws std::runtime_error(*failWith) instead of recording while failWith is set.
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
  void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;

  std::vector<RecordedEvent> events;   // in order
  std::optional<std::string> failWith;

private:
  void Record(RecordedEvent event);
};

}  // namespace platform::kits
