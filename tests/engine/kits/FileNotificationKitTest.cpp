/*
 * Checks that scheduled reminders live in notifications.json in the data folder and can be read
 * back, replaced and cancelled there. Kit() builds a new object for each call, so a schedule and a
 * later Pending() share nothing but the file and the fixture's clock. Damaged content reads as no
 * reminders with a warning, while a folder that cannot be written makes scheduling throw. Some
 * tests write the file by hand, so they depend on its name and on its JSON layout.
 */
#include "engine/kits/FileNotificationKit.h"

#include "KitsTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform::kits {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

// Sets the request's fields to recognisable values, so that one lost on the way through the file
// shows up in the comparison. The message also goes into the ticker text, so two reminders with
// different messages differ in both fields.
NotificationRequest DailyReminder(std::string message = "Come back and race!") {
  NotificationRequest r;
  r.id = 1234;
  r.delaySeconds = 24 * 3600;
  r.title = "Velkaro Chase";
  r.message = message;
  r.tickerText = message;
  r.sound = true;
  r.vibration = true;
  r.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
  r.light = true;
  r.lightOnMs = 1000;
  r.lightOffMs = 1000;
  r.lightColor = {1, 0, 0, 1};
  r.smallIcon = NotificationKit::kStarIcon;
  r.smallIconColor = {0, 0.5f, 0, 1};
  r.largeIcon = "app_icon";
  r.timing = DeliveryTiming::Inexact;
  r.importance = Importance::Max;
  r.callbackData = "notification created at Tue Nov 14 22:13:20 2023";
  r.repeat = false;
  return r;
}

class FileNotificationKitTest : public ::testing::Test {
protected:
  // The clock captures the fixture rather than a copy of the time, so a test moves time by
  // assigning to now before its next call.
  FileNotificationKit Kit() const {
    return FileNotificationKit(folder.path(), [this] { return now; });
  }

  kits_test::TempFolder folder;
  std::int64_t now = kNow;
};

TEST_F(FileNotificationKitTest, AScheduledReminderSurvivesInTheDataFolder) {
  Kit().ScheduleCustom(DailyReminder());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "notifications.json"));

  auto pending = Kit().Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].request, DailyReminder()) << "every setting comes back as it was given";
  // The due time is absolute: 1700000000 + 86400 = 1700086400.
  EXPECT_EQ(pending[0].dueUtcSeconds, kNow + 24 * 3600);
}

TEST_F(FileNotificationKitTest, CancelThenRescheduleKeepsOneReminderUnderItsIdentifier) {
  NotificationRequest other = DailyReminder("other");
  other.id = 77;
  Kit().ScheduleCustom(other);
  Kit().ScheduleCustom(DailyReminder("first"));

  Kit().Cancel(1234);
  ASSERT_EQ(Kit().Pending().size(), 1u);
  EXPECT_EQ(Kit().Pending()[0].request.id, 77);
  Kit().Cancel(1234);
  EXPECT_EQ(Kit().Pending().size(), 1u) << "cancelling a missing reminder changes nothing";

  // Time moves between the two schedules to show that the due time counts from the replacing call:
  // 1700000000 + 120 + 86400 = 1700086520.
  now = kNow + 60;
  Kit().ScheduleCustom(DailyReminder("second"));
  now = kNow + 120;
  Kit().ScheduleCustom(DailyReminder("third"));
  auto pending = Kit().Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].request.id, 77);
  EXPECT_EQ(pending[1].request.message, "third") << "the later schedule replaces the earlier one";
  EXPECT_EQ(pending[1].dueUtcSeconds, kNow + 120 + 24 * 3600);
}

TEST_F(FileNotificationKitTest, ADamagedFileReadsAsNoRemindersAndIsReplacedOnTheNextSchedule) {
  // From text that does not parse, through a wrong type for the list, to entries with fields left
  // out or an id given as a string.
  const char* damaged[] = {
      "not json at all",
      "",
      "{}",
      R"({"pending": 5})",
      R"({"pending": [{"request": {"id": 1234}, "dueUtcSeconds": 1}]})",
      R"({"pending": [{"request": {"id": "1234"}}]})",
  };
  for (const char* text : damaged) {
    std::ofstream(folder.path() / "notifications.json") << text;
    // A new capture for each text, so that the count of one warning does not include those of
    // earlier rounds.
    kits_test::ThreadSafeLogCapture log;
    EXPECT_TRUE(Kit().Pending().empty()) << text;
    // An empty file has to read as no reminders too, but its log output is not checked.
    if (std::string(text).empty()) continue;
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_TRUE(lines[0].starts_with("warn: ")) << lines[0];
    EXPECT_NE(lines[0].find("notifications.json"), std::string::npos) << lines[0];
  }
  // The last damaged text is still in the file here, so this schedule has to get past it.
  Kit().ScheduleCustom(DailyReminder());
  EXPECT_EQ(Kit().Pending().size(), 1u);
}

TEST_F(FileNotificationKitTest, ANumberBeyondItsFieldIsRefusedWithItsKey) {
  Kit().ScheduleCustom(DailyReminder());
  std::ifstream in(folder.path() / "notifications.json");
  // The kit's own output is the starting point, so each case spoils one number in an otherwise
  // valid file. The default-constructed iterator marks the end of the stream.
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  // The searched texts include the space after the colon, so a change in how the file is laid out
  // stops at the ASSERT below. 3000000000 is above 2147483647, the largest signed 32-bit number;
  // the last value is the largest signed 64-bit one and is refused as well.
  struct Case {
    std::string from, to, key;
  } cases[] = {
      {"\"id\": 1234", "\"id\": 1e30", "pending[0].request.id"},
      {"\"delaySeconds\": 86400", "\"delaySeconds\": 1e300", "pending[0].request.delaySeconds"},
      {"\"lightOnMs\": 1000", "\"lightOnMs\": 3000000000", "pending[0].request.lightOnMs"},
      {"\"dueUtcSeconds\": 1700086400", "\"dueUtcSeconds\": 9223372036854775807", "pending[0].dueUtcSeconds"},
  };
  for (const Case& c : cases) {
    std::string text = written;
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from << " in " << text;
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::ofstream(folder.path() / "notifications.json") << text;
    kits_test::ThreadSafeLogCapture log;
    EXPECT_TRUE(Kit().Pending().empty()) << c.to;
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.to;
    EXPECT_NE(lines[0].find("notifications.json: `" + c.key + "` expects a whole number"), std::string::npos)
        << lines[0];
  }
}

TEST_F(FileNotificationKitTest, AFolderThatCannotBeWrittenThrowsWithTheReason) {
  // The subfolder is not created, so the file in it cannot be opened for writing.
  FileNotificationKit kit(folder.path() / "missing", [] { return kNow; });
  // Caught by hand because the message is checked too; FAIL covers the case where nothing is
  // thrown.
  try {
    kit.ScheduleCustom(DailyReminder());
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("notifications.json"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(kit.Pending().empty());
}

}  // namespace
}  // namespace platform::kits
