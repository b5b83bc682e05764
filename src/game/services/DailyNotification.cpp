/*
 * Replaces the pending reminder at each start: the old one is cancelled under a fixed id, then a
 * new request is filled in and scheduled under the same id. Cancelling and scheduling catch their
 * exceptions separately, so a failed cancel is logged and scheduling still runs.
 */
#include "game/services/DailyNotification.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"

#include <ctime>
#include <exception>

using platform::kits::Kits;

namespace {

constexpr int kSecondsPerHour = 3600;

// The current local date and time in the C library's default form for the locale.
std::string LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the text does not fit the buffer, and the result is then an empty
  // string.
  size_t length = std::strftime(text, sizeof text, "%c", &local);
  return std::string(text, length);
}

void LogLine(const std::string& msg) { platform::log::Info("Notification: " + msg); }

}  // namespace

void DailyNotification::OnStarted() {
  try {
    Kits().notifications->Cancel(kNotificationId);
    LogLine("Daily Notification Canceled.");
  } catch (const std::exception& failure) {
    LogLine(std::string("Exception in Scheduling...") + failure.what());
  }
  ScheduleCustom();
}

void DailyNotification::ScheduleCustom() {
  try {
    platform::kits::NotificationRequest request;
    request.id = kNotificationId;
    // Widened before multiplying, so a large Hours cannot overflow an int; 24 hours give 86400
    // seconds.
    request.delaySeconds = std::int64_t{Hours} * kSecondsPerHour;
    request.title = Kits().device->ProductName();
    request.message = MessageText;
    request.tickerText = MessageText;
    request.sound = true;
    request.vibration = true;
    request.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
    request.light = true;
    request.lightOnMs = 1000;
    request.lightOffMs = 1000;
    request.lightColor = {1, 0, 0, 1};
    request.smallIcon = platform::kits::NotificationKit::kStarIcon;
    request.smallIconColor = {0, 0.5f, 0, 1};
    request.largeIcon = "app_icon";
    request.timing = platform::kits::DeliveryTiming::Inexact;
    request.importance = platform::kits::Importance::Max;
    // Records when the reminder was built, not when it is due.
    request.callbackData = "notification created at " + LocalNow();
    // Fires once; the next reminder comes from the next start or another call of ScheduleCustom.
    request.repeat = false;
    Kits().notifications->ScheduleCustom(request);
    LogLine("Scheduled Success.");
  } catch (const std::exception& failure) {
    LogLine(std::string("Exception in Creating...") + failure.what());
  }
}

void DailyNotification::Register() {
  platform::types()
      .Add<DailyNotification>("DailyNotification")
      .Field("Hours", &DailyNotification::Hours)
      .Field("MessageText", &DailyNotification::MessageText)
      .Op("ScheduleCustom", &DailyNotification::ScheduleCustom);
}
