// The daily reminder: each start cancels identifier 1234 and schedules it again.
#include "ServicesTest.h"

#include "game/services/DailyNotification.h"

using Lines = std::vector<std::string>;

namespace {

// Runs the reminder component against a fake notification kit and checks the calls, the pending
// request and the log lines it leaves. A test first sets the kit's clock or failures, then loads
// the scene, gives the component its hours and lets one frame run its start. The kit belongs to
// the fixture and outlives a scene load, so a second start meets the request the first one left
// pending.
class DailyNotificationTest : public services_test::ServicesTest {
protected:
  void Start(int hours) {
    // Loads without running a frame, so that Hours is in place before the start step reads it;
    // Open would run that frame too early.
    ASSERT_TRUE(engine().scenes().LoadNow("Reminder"));
    platform::GetWorld().FindFirst<DailyNotification>()->Hours = hours;
    Frames(1);
  }
};

TEST_F(DailyNotificationTest, EachStartCancelsAndReschedulesTheOneReminder) {
  kits.notifications.nowUtcSeconds = 1000;
  Start(24);
  kits.notifications.nowUtcSeconds = 1000 + 20 * 3600;  // back within a day
  Start(24);
  EXPECT_EQ(kits.notifications.calls, (Lines{"cancel 1234", "schedule 1234", "cancel 1234", "schedule 1234"}));
  ASSERT_EQ(kits.notifications.pending.size(), 1u);
  // The second start comes at 1000 + 20 h and adds 24 h; a due time of 1000 + 24 h would mean the
  // first request had survived.
  EXPECT_EQ(kits.notifications.pending[0].dueUtcSeconds, 1000 + 44 * 3600) << "pushed back a day from now";
  EXPECT_EQ(log_.Count("Notification: Daily Notification Canceled."), 2);
  EXPECT_EQ(log_.Count("Notification: Scheduled Success."), 2);

  const platform::kits::NotificationRequest& request = kits.notifications.pending[0].request;
  EXPECT_EQ(request.id, 1234);
  EXPECT_EQ(request.delaySeconds, 24 * 3600);
  EXPECT_EQ(request.title, "Velkaro Chase");
  EXPECT_EQ(request.message, "Come back and drive!");
  EXPECT_EQ(request.tickerText, "Come back and drive!");
  EXPECT_TRUE(request.sound && request.vibration && request.light);
  EXPECT_EQ(request.vibrationPatternMs, std::vector<int>(6, 500));
  EXPECT_EQ(request.lightColor, (platform::kits::Rgba{1, 0, 0, 1}));
  EXPECT_EQ(request.smallIcon, platform::kits::NotificationKit::kStarIcon);
  EXPECT_EQ(request.smallIconColor, (platform::kits::Rgba{0, 0.5f, 0, 1}));
  EXPECT_EQ(request.largeIcon, "app_icon");
  EXPECT_EQ(request.timing, platform::kits::DeliveryTiming::Inexact);
  EXPECT_EQ(request.importance, platform::kits::Importance::Max);
  // From position 0, rfind can match only at the very start, so this is a prefix test.
  EXPECT_EQ(request.callbackData.rfind("notification created at ", 0), 0u);
  EXPECT_GT(request.callbackData.size(), std::string("notification created at ").size());
  EXPECT_FALSE(request.repeat);
}

TEST_F(DailyNotificationTest, HoursLeftAtZeroIsDueAtOnce) {
  kits.notifications.nowUtcSeconds = 500;
  Start(0);
  ASSERT_EQ(kits.notifications.pending.size(), 1u);
  EXPECT_EQ(kits.notifications.pending[0].dueUtcSeconds, 500);
}

TEST_F(DailyNotificationTest, KitFailuresAreLoggedAndTheStartGoesOn) {
  struct Case {
    bool cancelFails;
    bool scheduleFails;
    Lines lines;
  };
  const Case cases[] = {
      {true, false, {"Notification: Exception in Scheduling...store locked", "Notification: Scheduled Success."}},
      {false, true, {"Notification: Daily Notification Canceled.", "Notification: Exception in Creating...store locked"}},
  };
  for (const Case& c : cases) {
    // Both failures are set or reset in each round, since the kit is shared and the first case's
    // would otherwise spill into the second.
    if (c.cancelFails) kits.notifications.failCancel = "store locked";
    else kits.notifications.failCancel.reset();
    if (c.scheduleFails) kits.notifications.failSchedule = "store locked";
    else kits.notifications.failSchedule.reset();
    log_.lines.clear();
    Start(24);
    EXPECT_EQ(log_.lines, c.lines);
    EXPECT_NE(platform::GetWorld().FindFirst<DailyNotification>(), nullptr);
  }
}

}  // namespace
