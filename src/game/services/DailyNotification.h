#pragma once
// Keeps one reminder armed: each start cancels the pending one and schedules it `Hours` ahead again,
// so a player who comes back in time never sees it.
#include "engine/core/Component.h"

#include <string>

class DailyNotification : public platform::Component {
public:
  static constexpr int kNotificationId = 1234;

  int Hours = 0;            // delay of the reminder, hours
  std::string MessageText;  // text of the reminder

  void OnStarted() override;

  /// Builds the reminder and hands it to the notification kit.
  void ScheduleCustom();

  static void Register();
};
