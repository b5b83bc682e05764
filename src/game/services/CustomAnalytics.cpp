/*
 * Builds event names from level data and hands them to the analytics kit, writing a log line for
 * the level and design events. Calls pass through a shared gate that reads the consent flag at the
 * time of the call, so a dropped event is logged as refused and not queued for later. Level events
 * share one builder, which returns the cleaned level name for the callers that log a second line.
 */
#include "game/services/CustomAnalytics.h"

#include "engine/base/Log.h"
#include "engine/kits/Kits.h"
#include "game/services/ConsentScript.h"

#include <algorithm>
#include <exception>

using platform::kits::Kits;

namespace {

// Works on its own copy, so the caller's text keeps its spaces.
std::string Underscored(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

void LogLine(const std::string& msg) { platform::log::Info("Analytics: " + msg); }

bool Refused() {
  if (ConsentScript::consentValue) return false;
  platform::log::Info("Consent Not Accepted");
  return true;
}

// Analytics must never break the caller: `send` runs behind the consent gate and its failures are logged.
template <class Send>
void Guarded(Send send) {
  // The consent check sits inside the try as well, so a std::exception from either step ends in
  // the log; exceptions of other types still reach the caller.
  try {
    if (Refused()) return;
    send();
  } catch (const std::exception& failure) {
    LogLine(std::string("Error in Analytics: ") + failure.what());
  }
}

// Sends the event "<prefix><level>_<levelNo>" and logs it; returns the level as sent.
std::string SendLevelEvent(const std::string& prefix, const std::string& level, const std::string& levelNo) {
  // With prefix "level_started_", level "Snow Map" and number "3" the name is
  // "level_started_Snow_Map_3"; spaces in levelNo would stay.
  std::string sentLevel = Underscored(level);
  std::string name = prefix + sentLevel + "_" + levelNo;
  Kits().analytics->LogEvent(name);
  // Logged after the send, so a failed send leaves the error line and not the event name.
  LogLine(name);
  return sentLevel;
}

}  // namespace

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
  // The lambda may capture by reference because Guarded runs it before returning.
  Guarded([&] {
    std::string sentLevel = SendLevelEvent("level_started_", level, levelNo);
    LogLine("logLevelStarted:" + sentLevel + ":" + levelNo);
  });
}

void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level, const std::string& levelNo) {
  Guarded([&] { SendLevelEvent("level_started_", level, levelNo); });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
  Guarded([&] { SendLevelEvent("level_failed_", level, levelNo); });
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo) {
  Guarded([&] {
    std::string sentLevel = SendLevelEvent("level_failed_", level, levelNo);
    LogLine("logLevelFailed:" + world + ":" + sentLevel + ":" + levelNo);
  });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
  Guarded([&] { SendLevelEvent("level_completed_", level, levelNo); });
}

void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level, const std::string& levelNo) {
  Guarded([&] { SendLevelEvent("level_completed_", level, levelNo); });
}

void CustomAnalytics::LogInGAmeEvent(int LevelNo, int JumpNO) {
  if (Refused()) return;
  Kits().analytics->LogEvent("InJump_" + std::to_string(LevelNo) + "_" + std::to_string(JumpNO));
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  Guarded([&] {
    std::string name = Underscored(eventName);
    Kits().analytics->LogEvent(name);
    LogLine(name);
  });
}

void CustomAnalytics::spent_virtual_currency(const std::string& currency, int amount) {
  Guarded([&] { Kits().analytics->LogEvent("spend_virtual_currency", currency, std::int64_t{amount}); });
}

void CustomAnalytics::earn_virtual_currency(const std::string& currency, int amount) {
  Guarded([&] { Kits().analytics->LogEvent("earn_virtual_currency", currency, std::int64_t{amount}); });
}

void CustomAnalytics::upgrade_item(const std::string& name, const std::string& details) {
  // The explicit string_view makes this a text parameter, where the currency events pass a 64-bit
  // integer.
  Guarded([&] { Kits().analytics->LogEvent("item_updrade", name, std::string_view(details)); });
}
