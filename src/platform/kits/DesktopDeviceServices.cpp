/*
 * Passes addresses to the process starter and downloads to the downloader, and guards the screen
 * metrics with a mutex because the window layer may set them from another thread.
 */
#include "platform/kits/DesktopDeviceServices.h"

namespace platform::kits {

DesktopDeviceServices::DesktopDeviceServices(AppIdentity identity, DownloadLimits limits, ProcessStarter start)
    : identity_(std::move(identity)), start_(std::move(start)), downloader_(limits) {}

bool DesktopDeviceServices::OpenUrl(const std::string& url) { return OpenUrlWith(start_, url); }

// Returns a copy made under the lock, so size and density come from the same SetScreen call.
ScreenMetrics DesktopDeviceServices::Screen() const {
  std::lock_guard lock(screenMutex_);
  return screen_;
}

void DesktopDeviceServices::SetScreen(const ScreenMetrics& screen) {
  std::lock_guard lock(screenMutex_);
  screen_ = screen;
}

void DesktopDeviceServices::Download(const std::string& url, DownloadCallback onDone) {
  downloader_.Start(url, std::move(onDone));
}

}  // namespace platform::kits
