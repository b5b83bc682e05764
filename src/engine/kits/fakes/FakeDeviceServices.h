#pragma once
// Recording device services for tests: opened addresses are recorded (and judged by the desktop's
// rules), downloads wait for the test to answer them, or are answered from `responses` at once.
// Answers are posted to platform::MainThread(), as real downloads are.
#include "engine/kits/DeviceServices.h"

#include <map>
#include <string>
#include <vector>

namespace platform::kits {

class FakeDeviceServices final : public DeviceServices {
public:
  /// Records `url`; returns whether the desktop would open it.
  bool OpenUrl(const std::string& url) override;
  bool IsInternetReachable() const override { return reachable; }
  std::string AppIdentifier() const override { return appIdentifier; }
  std::string ProductName() const override { return productName; }
  ScreenMetrics Screen() const override { return screen; }
  /// Answers from `responses` when it holds `url`; otherwise waits in `downloads` for Respond.
  void Download(const std::string& url, DownloadCallback onDone) override;
  /// As Download, and keeps the body in `postedBodies`.
  void Post(const std::string& url, std::string jsonBody, DownloadCallback onDone) override;
  void Vibrate(float seconds, float strength) override { buzzes.push_back({seconds, strength}); }
  void LetNextBackLeave() override { ++backsLetLeave; }
  bool FullscreenOffered() const override { return fullscreenOffered; }
  void EnterFullscreen() override { ++fullscreenAsks; }
  bool HasTiltSensor() const override { return tiltSensor; }
  void AskForTilt() override { ++tiltAsks; }

  /// Posts `result` to the callback of the waiting download `index` and removes it from the list.
  void Respond(size_t index, const DownloadResult& result);

  struct PendingDownload {
    std::string url;
    DownloadCallback onDone;
  };

  std::vector<std::string> openedUrls;   // every OpenUrl call, refused ones too
  bool reachable = true;
  std::string appIdentifier = "com.velkaro.chase";
  std::string productName = "Velkaro Chase";
  ScreenMetrics screen;
  std::map<std::string, DownloadResult> responses;
  std::vector<std::string> downloadedUrls;   // every Download and Post call
  std::vector<std::string> postedBodies;     // every Post call's body
  std::vector<PendingDownload> downloads;    // waiting for Respond
  struct Buzz {
    float seconds, strength;
  };
  std::vector<Buzz> buzzes;                  // every Vibrate call
  int backsLetLeave = 0;                     // LetNextBackLeave calls
  bool fullscreenOffered = false;            // what FullscreenOffered answers
  int fullscreenAsks = 0;                    // EnterFullscreen calls
  bool tiltSensor = false;                   // what HasTiltSensor reports
  int tiltAsks = 0;                          // AskForTilt calls
};

}  // namespace platform::kits
