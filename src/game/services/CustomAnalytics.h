#pragma once
// Game events for the analytics SDK under a fixed naming scheme, sent only when the consent screen
// found a stored acceptance at its start. Every operation but LogInGAmeEvent logs and swallows its failures.
#include <string>

class CustomAnalytics {
public:
  /// Sends "level_started_<level>_<levelNo>" (spaces in `level` become "_").
  static void logLevelStarted(const std::string& level, const std::string& levelNo);
  /// As above; `world` is not used.
  static void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
  /// Sends "level_failed_<level>_<levelNo>".
  static void logLevelFailed(const std::string& level, const std::string& levelNo);
  /// As above; `world` appears in the second log line only.
  static void logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo);
  /// Sends "level_completed_<level>_<levelNo>".
  static void logLevelCompleted(const std::string& level, const std::string& levelNo);
  /// As above; `world` is not used.
  static void logLevelCompleted(const std::string& world, const std::string& level, const std::string& levelNo);
  /// Sends "InJump_<LevelNo>_<JumpNO>"; a failure of the SDK reaches the caller.
  static void LogInGAmeEvent(int LevelNo, int JumpNO);
  /// Sends `eventName` with spaces turned into "_".
  static void logDesignEvent(const std::string& eventName);
  /// Sends "spend_virtual_currency" with the integer parameter `currency` = `amount`.
  static void spent_virtual_currency(const std::string& currency, int amount);
  /// Sends "earn_virtual_currency" with the integer parameter `currency` = `amount`.
  static void earn_virtual_currency(const std::string& currency, int amount);
  /// Sends "item_updrade" with the string parameter `name` = `details`.
  static void upgrade_item(const std::string& name, const std::string& details);
};
