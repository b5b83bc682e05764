#pragma once
// The analytics SDK: named events with no parameter or exactly one (a string or an integer).
#include <cstdint>
#include <string_view>

namespace platform::kits {

class AnalyticsSdk {
public:
  virtual ~AnalyticsSdk() = default;
  /// Sends the event `name` without parameters.
  virtual void LogEvent(std::string_view name) = 0;
  /// Sends the event `name` with the string parameter `parameter` = `value`.
  virtual void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
  /// Sends the event `name` with the integer parameter `parameter` = `value`.
  virtual void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
};

}  // namespace platform::kits
