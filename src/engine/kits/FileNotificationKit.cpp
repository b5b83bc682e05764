/*
 * Keeps reminders in one JSON document that is read again for each operation and rewritten whole
 * after a change, so no list stays in memory. Cancel and ScheduleCustom load it through Pending,
 * edit the vector and pass it to Write. Reading forgives and writing does not: a damaged file
 * counts as empty, and the next ScheduleCustom then replaces it, while a failed write throws and
 * leaves the old file in place.
 */
#include "engine/kits/FileNotificationKit.h"

#include "engine/base/Log.h"
#include "engine/data/FileText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace platform::kits {

// A string missing from these tables reads as the first pair, so an unknown timing becomes Inexact
// and an unknown importance Min. The struct macros further down are stricter: a missing key
// throws, which Pending catches. Member names double as the file's keys, so renaming one makes
// existing files unreadable.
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

using Json = nlohmann::json;

// The whole-number fields of a stored reminder and the ranges the kit can work with: ids and
// milliseconds fit an int, and times stay far from the ends of the second counts they are added to.
struct WholeField {
  const char* name;
  double min;
  double max;
};
constexpr double kIntMax = 2147483647.0;
// This is 31,536,000,000, which a double holds exactly and which lies far inside 64 bits.
constexpr double kYears = 1000.0 * 365 * 24 * 3600;  // a thousand years of seconds
constexpr WholeField kRequestFields[] = {{"id", -kIntMax - 1, kIntMax},     {"delaySeconds", 0, kYears},
                                         {"lightOnMs", 0, kIntMax},         {"lightOffMs", 0, kIntMax},
                                         {"repeatSeconds", 0, kYears}};

// Returns an error text, or nullopt when the value fits or the key is absent; absence is left to
// the typed read, which throws. A fraction such as 1.5 fails even inside the range, and a
// non-number gets the placeholder 0 but still fails the integer test. Both bounds are inclusive.
std::optional<std::string> CheckWhole(const Json& object, const WholeField& field, const std::string& path) {
  auto found = object.find(field.name);
  if (found == object.end()) return std::nullopt;
  double value = found->is_number() ? found->get<double>() : 0;
  if (found->is_number_integer() && value >= field.min && value <= field.max) return std::nullopt;
  return fmt::format("`{}{}` expects a whole number from {} to {}, got {}", path, field.name, field.min, field.max,
                     found->dump());
}

// The first number of `root` the kit cannot hold, said with its key; nullopt when all are in range.
std::optional<std::string> CheckNumbers(const Json& root) {
  const Json* pending = root.is_object() && root.contains("pending") ? &root.at("pending") : nullptr;
  if (!pending || !pending->is_array()) return std::nullopt;  // the typed read below says what is wrong
  for (size_t i = 0; i < pending->size(); ++i) {
    const Json& entry = (*pending)[i];
    std::string path = fmt::format("pending[{}].", i);
    if (!entry.is_object()) continue;
    if (auto error = CheckWhole(entry, {"dueUtcSeconds", -kYears, kYears}, path)) return error;
    auto request = entry.find("request");
    if (request == entry.end() || !request->is_object()) continue;
    for (const WholeField& field : kRequestFields) {
      if (auto error = CheckWhole(*request, field, path + "request.")) return error;
    }
    auto pattern = request->find("vibrationPatternMs");
    for (size_t k = 0; pattern != request->end() && pattern->is_array() && k < pattern->size(); ++k) {
      // Wrapping the bare array element in a one-key object lets CheckWhole test it too; an error
      // then names a path such as `pending[0].request.vibrationPatternMs[2].ms`.
      Json element = {{"ms", (*pattern)[k]}};
      if (auto error = CheckWhole(element, {"ms", 0, kIntMax}, path + fmt::format("request.vibrationPatternMs[{}].", k))) {
        return error;
      }
    }
  }
  return std::nullopt;
}

std::int64_t SystemUtcSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// An empty clock falls back to the system time.
FileNotificationKit::FileNotificationKit(const std::filesystem::path& dataFolder, UtcClock now)
    : file_(dataFolder / "notifications.json"), now_(now ? std::move(now) : UtcClock(SystemUtcSeconds)) {}

void FileNotificationKit::Cancel(int id) {
  auto pending = Pending();
  auto removed = std::erase_if(pending, [id](const ScheduledNotification& n) { return n.request.id == id; });
  // An unknown id writes nothing, so the file, even a damaged one, stays as it was.
  if (removed > 0) Write(pending);
}

void FileNotificationKit::ScheduleCustom(const NotificationRequest& request) {
  auto pending = Pending();
  // Erasing before appending moves a rescheduled reminder to the end, which keeps the list in
  // scheduling order: with ids 1 and 2 stored, scheduling 1 again gives 2, 1. At clock 1000 a
  // delay of 60 is stored as due at 1060.
  std::erase_if(pending, [&](const ScheduledNotification& n) { return n.request.id == request.id; });
  pending.push_back({request, now_() + request.delaySeconds});
  Write(pending);
}

std::vector<ScheduledNotification> FileNotificationKit::Pending() const {
  FileText read = ReadFileText(file_, kMaxDataFileBytes);
  if (!read.text) {
    if (!read.missing) log::Warn(fmt::format("{} {}; reading it as no pending reminders", file_.string(), read.error));
    return {};
  }
  try {
    Json root = Json::parse(*read.text);
    // This must come before the typed read, because the JSON library converts numbers without a
    // range check: 3000000000 would be narrowed into an int silently instead of throwing.
    if (auto error = CheckNumbers(root)) {
      log::Warn(fmt::format("{}: {}; reading it as no pending reminders", file_.string(), *error));
      return {};
    }
    // One bad entry throws for the whole array, so the result is all reminders or none.
    return root.at("pending").get<std::vector<ScheduledNotification>>();
  } catch (const nlohmann::json::exception& error) {
    log::Warn(fmt::format("{}: damaged ({}); reading it as no pending reminders", file_.string(), error.what()));
    return {};
  }
}

void FileNotificationKit::Write(const std::vector<ScheduledNotification>& pending) const {
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  {
    // The inner block closes the stream before the rename, since some platforms refuse to move an
    // open file.
    std::ofstream out(temporary, std::ios::trunc);
    // With the replace handler, invalid UTF-8 in a title or message becomes a replacement
    // character; the default handler would throw.
    out << nlohmann::json{{"pending", pending}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Flushing first makes a failure to write buffered text show in the stream state tested next.
    out.flush();
    if (!out) {
      // Nothing half-written is left behind; the file in place keeps the reminders it had.
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error(fmt::format("could not write {}", temporary.string()));
    }
  }
  std::error_code error;
  // The temporary file sits beside the target, so the rename stays on one file system and swaps in
  // a complete file.
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error(fmt::format("could not replace {}: {}", file_.string(), error.message()));
  }
}

}  // namespace platform::kits
