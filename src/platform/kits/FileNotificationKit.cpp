/*
 * Keeps scheduled reminders in a JSON file. ScheduleCustom and Cancel carry no list between calls:
 * each reads the whole file through Pending, edits the result and hands it to Write. Due times are
 * stored as absolute UTC seconds, so they still hold after a restart.
 */
#include "platform/kits/FileNotificationKit.h"

#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace platform::kits {

// An unknown string reads as the first entry, "inexact" or "min". A missing struct field throws
// instead, and Pending then treats the whole file as damaged.
NLOHMANN_JSON_SERIALIZE_ENUM(DeliveryTiming, {{DeliveryTiming::Inexact, "inexact"},
                                              {DeliveryTiming::Exact, "exact"},
                                              {DeliveryTiming::ExactAllowWhileIdle, "exactAllowWhileIdle"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Importance, {{Importance::Min, "min"},
                                          {Importance::Low, "low"},
                                          {Importance::Default, "default"},
                                          {Importance::High, "high"},
                                          {Importance::Max, "max"}})
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Rgba, r, g, b, a)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(NotificationRequest, id, delaySeconds, title, message, tickerText, sound,
                                   vibration, vibrationPatternMs, light, lightOnMs, lightOffMs, lightColor,
                                   smallIcon, smallIconColor, largeIcon, timing, importance, callbackData, repeat,
                                   repeatSeconds)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ScheduledNotification, request, dueUtcSeconds)

namespace {

std::int64_t SystemUtcSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// An empty `now` selects the system clock; passing one lets the caller control the due times.
FileNotificationKit::FileNotificationKit(const std::filesystem::path& dataFolder, UtcClock now)
    : file_(dataFolder / "notifications.json"), now_(now ? std::move(now) : UtcClock(SystemUtcSeconds)) {}

void FileNotificationKit::Cancel(int id) {
  auto pending = Pending();
  auto removed = std::erase_if(pending, [id](const ScheduledNotification& n) { return n.request.id == id; });
  // An unknown id causes no write, so the file stays as it was.
  if (removed > 0) Write(pending);
}

// Ids stay unique: scheduling one again replaces its entry and moves it to the end. At time 1000,
// a delay of 60 is stored as due at 1060.
void FileNotificationKit::ScheduleCustom(const NotificationRequest& request) {
  auto pending = Pending();
  std::erase_if(pending, [&](const ScheduledNotification& n) { return n.request.id == request.id; });
  pending.push_back({request, now_() + request.delaySeconds});
  Write(pending);
}

std::vector<ScheduledNotification> FileNotificationKit::Pending() const {
  std::ifstream in(file_);
  // A file that can't be opened, as before the first Write, means no reminders and logs nothing.
  if (!in) return {};
  try {
    return nlohmann::json::parse(in).at("pending").get<std::vector<ScheduledNotification>>();
  } catch (const nlohmann::json::exception& error) {
    log::Warn(fmt::format("{}: damaged ({}); reading it as no pending reminders", file_.string(), error.what()));
    return {};
  }
}

// Writes a temporary file beside the real one and renames it over, so a failure at either stage
// leaves the old list in place. Failures throw, and pass through Cancel and ScheduleCustom to
// their caller.
void FileNotificationKit::Write(const std::vector<ScheduledNotification>& pending) const {
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    // With `replace`, invalid UTF-8 in a title or message becomes a replacement character; the
    // default handler would throw.
    out << nlohmann::json{{"pending", pending}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Pushes buffered text out now, so that a write error shows in the check below.
    out.flush();
    if (!out) {
      // Nothing half-written is left behind; the file in place keeps the reminders it had.
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error(fmt::format("could not write {}", temporary.string()));
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error(fmt::format("could not replace {}: {}", file_.string(), error.message()));
  }
}

}  // namespace platform::kits
