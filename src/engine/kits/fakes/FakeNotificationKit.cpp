/*
 * Cancel and ScheduleCustom edit `pending` by id and log to `calls`, unless a set failure throws
 * first and leaves both unchanged.
 */
#include "engine/kits/fakes/FakeNotificationKit.h"

#include <stdexcept>

namespace platform::kits {

void FakeNotificationKit::Cancel(int id) {
  if (failCancel) throw std::runtime_error(*failCancel);
  calls.push_back("cancel " + std::to_string(id));
  std::erase_if(pending, [id](const ScheduledNotification& n) { return n.request.id == id; });
}

void FakeNotificationKit::ScheduleCustom(const NotificationRequest& request) {
  if (failSchedule) throw std::runtime_error(*failSchedule);
  calls.push_back("schedule " + std::to_string(request.id));
  // Rescheduling replaces: id 7 scheduled twice leaves one pending entry but two in `calls`.
  std::erase_if(pending, [&](const ScheduledNotification& n) { return n.request.id == request.id; });
  pending.push_back({request, nowUtcSeconds + request.delaySeconds});
}

}  // namespace platform::kits
