// The analytics wrapper: event names, parameters and log lines, the consent gate and failures.
#include "ServicesTest.h"

#include "game/services/CustomAnalytics.h"

#include <functional>
#include <stdexcept>

using platform::kits::RecordedEvent;
using Lines = std::vector<std::string>;

namespace {

// Checks the analytics wrapper with one table of calls, each paired with the event and log lines
// it should produce. Three tests walk that table: with consent, without it, and with an analytics
// kit that fails. The gate is the static ConsentScript::consentValue, which the tests open before
// the calls when they need it.
class AnalyticsTest : public services_test::ServicesTest {};

// An event holds a name, a parameter name and a value; the last two stay empty for events without
// a parameter. Empty `lines` means the call must log nothing.
struct EventCase {
  const char* name;
  std::function<void()> call;
  RecordedEvent event;
  Lines lines;
};

const std::vector<EventCase>& EventCases() {
  using CA = CustomAnalytics;
  // Spaces in names become underscores: "World One" and "3" give level_started_World_One_3. A
  // world passed as an extra first argument never enters the event name, and parameter values such
  // as "level 2" keep their spaces.
  static const std::vector<EventCase> cases = {
      {"started", [] { CA::logLevelStarted("World One", "3"); }, {"level_started_World_One_3", "", {}},
       {"Analytics: level_started_World_One_3", "Analytics: logLevelStarted:World_One:3"}},
      {"started in a world", [] { CA::logLevelStarted("w", "a b c", "1"); }, {"level_started_a_b_c_1", "", {}},
       {"Analytics: level_started_a_b_c_1"}},
      {"failed", [] { CA::logLevelFailed("Big Boss", "2"); }, {"level_failed_Big_Boss_2", "", {}},
       {"Analytics: level_failed_Big_Boss_2"}},
      {"failed in a world", [] { CA::logLevelFailed("w x", "Big Boss", "2"); }, {"level_failed_Big_Boss_2", "", {}},
       {"Analytics: level_failed_Big_Boss_2", "Analytics: logLevelFailed:w x:Big_Boss:2"}},
      {"completed", [] { CA::logLevelCompleted("1", "1"); }, {"level_completed_1_1", "", {}},
       {"Analytics: level_completed_1_1"}},
      {"completed in a world", [] { CA::logLevelCompleted("w", "Last", "9"); }, {"level_completed_Last_9", "", {}},
       {"Analytics: level_completed_Last_9"}},
      {"jump", [] { CA::LogInGAmeEvent(4, 12); }, {"InJump_4_12", "", {}}, {}},
      {"design", [] { CA::logDesignEvent("shop opened twice"); }, {"shop_opened_twice", "", {}},
       {"Analytics: shop_opened_twice"}},
      {"spent", [] { CA::spent_virtual_currency("coins", 50); }, {"spend_virtual_currency", "coins", std::int64_t{50}},
       {}},
      {"earned", [] { CA::earn_virtual_currency("gems", -3); }, {"earn_virtual_currency", "gems", std::int64_t{-3}},
       {}},
      {"upgrade", [] { CA::upgrade_item("engine", "level 2"); }, {"item_updrade", "engine", std::string("level 2")},
       {}},
  };
  return cases;
}

TEST_F(AnalyticsTest, WithConsentEachOperationSendsOneEventAndLogsItsLines) {
  ConsentScript::consentValue = true;
  for (const EventCase& c : EventCases()) {
    SCOPED_TRACE(c.name);
    kits.analytics.events.clear();
    log_.lines.clear();
    c.call();
    // Comparing with a one-element list also catches an event sent twice.
    EXPECT_EQ(kits.analytics.events, std::vector<RecordedEvent>{c.event});
    EXPECT_EQ(log_.lines, c.lines);
  }
}

TEST_F(AnalyticsTest, WithoutConsentNothingIsSentAndOneLineSaysSo) {
  // Nothing opens the gate here: the test relies on it being closed at the start.
  for (const EventCase& c : EventCases()) {
    SCOPED_TRACE(c.name);
    log_.lines.clear();
    c.call();
    EXPECT_EQ(log_.lines, Lines{"Consent Not Accepted"});
  }
  // Events are not cleared between cases, so this covers the whole table.
  EXPECT_TRUE(kits.analytics.events.empty());
}

TEST_F(AnalyticsTest, FailuresAreLoggedExceptForTheJumpEvent) {
  ConsentScript::consentValue = true;
  kits.analytics.failWith = "sink unavailable";
  for (const EventCase& c : EventCases()) {
    SCOPED_TRACE(c.name);
    log_.lines.clear();
    // Converted to std::string because == on two char pointers would compare addresses.
    if (std::string(c.name) == "jump") {
      // The jump event lets the kit's exception reach its caller; the other operations catch it
      // and log one line. A caller of LogInGAmeEvent must expect the throw.
      EXPECT_THROW(c.call(), std::runtime_error);
      EXPECT_TRUE(log_.lines.empty());
    } else {
      EXPECT_NO_THROW(c.call());
      EXPECT_EQ(log_.lines, Lines{"Analytics: Error in Analytics: sink unavailable"});
    }
  }
  EXPECT_TRUE(kits.analytics.events.empty());
}

}  // namespace
