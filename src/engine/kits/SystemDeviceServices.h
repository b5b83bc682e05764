#pragma once
// Device services over the system's own opener and downloader (the backend's: xdg-open and libcurl on
// the desktop, a new tab and fetch in the browser), a reachability flag (online unless told otherwise),
// the identity the app was given, and the screen, buzzer and tilt sensor the window layer reports.
#include "engine/kits/DeviceServices.h"
#include "engine/kits/HttpDownloader.h"
#include "engine/kits/UrlOpener.h"

#include <atomic>
#include <mutex>

namespace platform::kits {

/// The app's identity.
struct AppIdentity {
  std::string appIdentifier = "com.velkaro.chase";
  std::string productName = "Velkaro Chase";
};

class SystemDeviceServices final : public DeviceServices {
public:
  /// `start` runs the opener; tests pass a recorder so nothing is started.
  explicit SystemDeviceServices(AppIdentity identity = {}, DownloadLimits limits = {},
                                 ProcessStarter start = SpawnDetached);

  bool OpenUrl(const std::string& url) override;
  bool IsInternetReachable() const override { return reachable_; }
  std::string AppIdentifier() const override { return identity_.appIdentifier; }
  std::string ProductName() const override { return identity_.productName; }
  ScreenMetrics Screen() const override;
  void Download(const std::string& url, DownloadCallback onDone) override;
  void Post(const std::string& url, std::string jsonBody, DownloadCallback onDone) override;
  void Vibrate(float seconds, float strength) override;
  void LetNextBackLeave() override {
    if (backLeaver_) backLeaver_();
  }
  bool FullscreenOffered() const override { return fullscreen_.offered && fullscreen_.offered(); }
  void EnterFullscreen() override {
    if (fullscreen_.enter) fullscreen_.enter();
  }
  bool HasTiltSensor() const override { return tiltSensor_.present && tiltSensor_.present(); }
  void AskForTilt() override {
    if (tiltSensor_.ask) tiltSensor_.ask();
  }

  /// Sets what IsInternetReachable reports (the command line's offline switch).
  void SetInternetReachable(bool reachable) { reachable_ = reachable; }
  /// Sets the window's size and density; the window layer calls it on every resize. Any thread.
  void SetScreen(const ScreenMetrics& screen);
  /// Sets what buzzes the player's device (the window layer's); none: Vibrate does nothing. Main thread.
  void SetVibrator(std::function<void(float seconds, float strength)> vibrator) { vibrator_ = std::move(vibrator); }
  /// Sets what lets the platform's next back leave (the window layer's); none: nothing. Main thread.
  void SetBackLeaver(std::function<void()> leaver) { backLeaver_ = std::move(leaver); }
  /// The window layer's full screen: whether it is offered now, and the ask; empty: never offered.
  struct FullscreenHooks {
    std::function<bool()> offered;
    std::function<void()> enter;
  };
  void SetFullscreenHooks(FullscreenHooks hooks) { fullscreen_ = std::move(hooks); }
  /// The window layer's tilt sensor: whether there is one, and how leave to read it is asked; none: no
  /// sensor. Main thread.
  struct TiltSensor {
    std::function<bool()> present;
    std::function<void()> ask;
  };
  void SetTiltSensor(TiltSensor sensor) { tiltSensor_ = std::move(sensor); }

private:
  AppIdentity identity_;
  ProcessStarter start_;
  std::atomic<bool> reachable_ = true;
  mutable std::mutex screenMutex_;
  ScreenMetrics screen_;
  HttpDownloader downloader_;
  std::function<void(float, float)> vibrator_;
  std::function<void()> backLeaver_;
  FullscreenHooks fullscreen_;
  TiltSensor tiltSensor_;
};

}  // namespace platform::kits
