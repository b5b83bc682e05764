/*
 * Answers the game's device requests by passing them on to the opener, the downloader or the
 * window layer's hooks. The screen metrics are copied in and out under a mutex, so a reader never
 * sees a half-written resize.
 */
#include "engine/kits/SystemDeviceServices.h"

#include <algorithm>

namespace platform::kits {

SystemDeviceServices::SystemDeviceServices(AppIdentity identity, DownloadLimits limits, ProcessStarter start)
    : identity_(std::move(identity)), start_(std::move(start)), downloader_(limits) {}

bool SystemDeviceServices::OpenUrl(const std::string& url) { return OpenUrlWith(start_, url); }

ScreenMetrics SystemDeviceServices::Screen() const {
  std::lock_guard lock(screenMutex_);
  return screen_;
}

void SystemDeviceServices::Vibrate(float seconds, float strength) {
  // Strength is capped at 1, so 1.5 buzzes as 1; zero or negative values do nothing.
  if (vibrator_ && seconds > 0 && strength > 0) vibrator_(seconds, std::min(strength, 1.0f));
}

void SystemDeviceServices::SetScreen(const ScreenMetrics& screen) {
  std::lock_guard lock(screenMutex_);
  screen_ = screen;
}

void SystemDeviceServices::Download(const std::string& url, DownloadCallback onDone) {
  // A download carries no body, whereas Post fills that field with its JSON.
  downloader_.Start({url, std::nullopt}, std::move(onDone));
}

void SystemDeviceServices::Post(const std::string& url, std::string jsonBody, DownloadCallback onDone) {
  downloader_.Start({url, std::move(jsonBody)}, std::move(onDone));
}

}  // namespace platform::kits
