#pragma once
// The local-notification kit: reminders the system shows later, each under an identifier.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::kits {

/// A colour, each channel 0..1.
struct Rgba {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

/// How exactly the system keeps the due time.
enum class DeliveryTiming { Inexact, Exact, ExactAllowWhileIdle };
enum class Importance { Min, Low, Default, High, Max };

/// Everything a reminder carries. Defaults are the kit's own.
struct NotificationRequest {
  int id = 0;
  std::int64_t delaySeconds = 0;          // from the moment it is scheduled
  std::string title;
  std::string message;
  std::string tickerText;
  bool sound = true;
  bool vibration = false;
  std::vector<int> vibrationPatternMs;    // pulse lengths, milliseconds
  bool light = false;
  int lightOnMs = 1000;                   // milliseconds
  int lightOffMs = 1000;                  // milliseconds
  Rgba lightColor;
  std::string smallIcon;                  // name of a built-in icon of the kit ("" = the kit's default)
  Rgba smallIconColor;
  std::string largeIcon;                  // name of an app image resource ("" = none)
  DeliveryTiming timing = DeliveryTiming::Inexact;
  Importance importance = Importance::Default;
  std::string callbackData;               // handed back to the app when the reminder is opened
  bool repeat = false;
  std::int64_t repeatSeconds = 0;         // interval when repeat is on

  friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

/// A reminder waiting to be shown.
struct ScheduledNotification {
  NotificationRequest request;
  std::int64_t dueUtcSeconds = 0;         // seconds since 1970-01-01 UTC
  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

class NotificationKit {
public:
  /// The kit's built-in star icon, for NotificationRequest::smallIcon.
  static constexpr const char* kStarIcon = "star";

  virtual ~NotificationKit() = default;
  /// Cancels the reminder with `id`; nothing happens when there is none. Throws std::exception on failure.
  virtual void Cancel(int id) = 0;
  /// Schedules `request` to show after its delay, replacing a pending reminder with the same id.
  /// Throws std::exception on failure.
  virtual void ScheduleCustom(const NotificationRequest& request) = 0;
  /// The reminders still pending, in the order they were scheduled.
  virtual std::vector<ScheduledNotification> Pending() const = 0;
};

}  // namespace platform::kits
