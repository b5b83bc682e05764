#pragma once
// Device services on the desktop: xdg-open for addresses, a reachability flag (online unless told
// otherwise), the identity the app was given, the screen the window layer reports, libcurl downloads.
#include "platform/kits/DeviceServices.h"
#include "platform/kits/HttpDownloader.h"
#include "platform/kits/UrlOpener.h"

#include <atomic>
#include <mutex>

namespace platform::kits {

/// The app's identity.
struct AppIdentity {
  std::string appIdentifier = "com.velkaro.chase";
  std::string productName = "Velkaro Chase";
};

class DesktopDeviceServices final : public DeviceServices {
public:
  /// `start` runs the opener; tests pass a recorder so nothing is started.
  explicit DesktopDeviceServices(AppIdentity identity = {}, DownloadLimits limits = {},
                                 ProcessStarter start = SpawnDetached);

  bool OpenUrl(const std::string& url) override;
  bool IsInternetReachable() const override { return reachable_; }
  std::string AppIdentifier() const override { return identity_.appIdentifier; }
  std::string ProductName() const override { return identity_.productName; }
  ScreenMetrics Screen() const override;
  void Download(const std::string& url, DownloadCallback onDone) override;

  /// Sets what IsInternetReachable reports (the command line's offline switch).
  void SetInternetReachable(bool reachable) { reachable_ = reachable; }
  /// Sets the window's size and density; the window layer calls it on every resize. Any thread.
  void SetScreen(const ScreenMetrics& screen);

private:
  AppIdentity identity_;
  ProcessStarter start_;
  std::atomic<bool> reachable_ = true;
  mutable std::mutex screenMutex_;
  ScreenMetrics screen_;
  HttpDownloader downloader_;
};

}  // namespace platform::kits
