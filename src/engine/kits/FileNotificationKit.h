#pragma once
// Desktop notification kit: keeps the pending reminders in "notifications.json" in the data folder
// (the desktop shows none). A damaged or unreadable file reads as no reminders, with a log line.
#include "engine/kits/NotificationKit.h"

#include <filesystem>
#include <functional>

namespace platform::kits {

class FileNotificationKit final : public NotificationKit {
public:
  /// Seconds since 1970-01-01 UTC.
  using UtcClock = std::function<std::int64_t()>;

  /// Keeps its file in `dataFolder`, which must exist; `now` gives the time due times count from.
  explicit FileNotificationKit(const std::filesystem::path& dataFolder, UtcClock now = {});

  /// Throws std::runtime_error when the file cannot be written.
  void Cancel(int id) override;
  /// Throws std::runtime_error when the file cannot be written.
  void ScheduleCustom(const NotificationRequest& request) override;
  std::vector<ScheduledNotification> Pending() const override;

  /// The file the reminders live in.
  const std::filesystem::path& File() const { return file_; }

private:
  void Write(const std::vector<ScheduledNotification>& pending) const;

  std::filesystem::path file_;
  UtcClock now_;
};

}  // namespace platform::kits
