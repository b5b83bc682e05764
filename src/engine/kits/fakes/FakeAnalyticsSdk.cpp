/*
 * Each LogEvent overload builds one RecordedEvent and passes it to Record, the single place that
 * either throws or appends to `events`.
 */
#include "engine/kits/fakes/FakeAnalyticsSdk.h"

#include <stdexcept>

namespace platform::kits {

void FakeAnalyticsSdk::LogEvent(std::string_view name) { Record({std::string(name), {}, {}}); }

void FakeAnalyticsSdk::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  Record({std::string(name), std::string(parameter), std::string(value)});
}

void FakeAnalyticsSdk::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
  Record({std::string(name), std::string(parameter), value});
}

void FakeAnalyticsSdk::Record(RecordedEvent event) {
  // Checked before the append, so a failing call leaves `events` unchanged.
  if (failWith) throw std::runtime_error(*failWith);
  events.push_back(std::move(event));
}

}  // namespace platform::kits
