#pragma once
// An in-memory notification kit for tests, with a settable clock and switchable failures.
#include "engine/kits/NotificationKit.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

class FakeNotificationKit final : public NotificationKit {
public:
  /// Throws std::runtime_error(*failCancel) while failCancel is set.
  void Cancel(int id) override;
  /// Throws std::runtime_error(*failSchedule) while failSchedule is set.
  void ScheduleCustom(const NotificationRequest& request) override;
  std::vector<ScheduledNotification> Pending() const override { return pending; }

  std::int64_t nowUtcSeconds = 0;        // the clock due times count from
  std::vector<ScheduledNotification> pending;
  std::vector<std::string> calls;        // "cancel <id>", "schedule <id>", in order
  std::optional<std::string> failCancel;
  std::optional<std::string> failSchedule;
};

}  // namespace platform::kits
