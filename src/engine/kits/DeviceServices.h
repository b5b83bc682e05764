#pragma once
// Device services: the URL opener, internet reachability, the app's identity, the screen, the
// one plain web download, the player's sense of touch (a phone's vibration, a gamepad's rumble) and
// the device's tilt sensor.
#include "engine/kits/ScreenMetrics.h"

#include <functional>
#include <string>

namespace platform::kits {

/// The outcome of a download.
struct DownloadResult {
  bool ok = false;        // the transfer completed with an HTTP status of 200..299
  long httpStatus = 0;    // the final response's status; 0 when no response arrived
  std::string body;       // the response body (also for an error status)
  std::string error;      // what went wrong when not ok
};

using DownloadCallback = std::function<void(const DownloadResult&)>;

class DeviceServices {
public:
  virtual ~DeviceServices() = default;
  /// Opens `url` in the desktop's browser or mail program; only http, https and mailto addresses are
  /// opened. False when the address was refused or the opener could not be started.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// True when the device reports a connection to the internet.
  virtual bool IsInternetReachable() const = 0;
  /// The app's package identifier, e.g. "com.velkaro.chase".
  virtual std::string AppIdentifier() const = 0;
  /// The app's product name as shown to the player.
  virtual std::string ProductName() const = 0;
  /// The window's size in pixels and density in dpi.
  virtual ScreenMetrics Screen() const = 0;
  /// Starts a GET of `url` off the main thread; `onDone` runs exactly once, on the main thread, at a
  /// drain of platform::MainThread().
  virtual void Download(const std::string& url, DownloadCallback onDone) = 0;
  /// Starts a POST of the JSON text `jsonBody` to `url`, with the download's limits and answer: off the
  /// main thread, `onDone` exactly once on it.
  virtual void Post(const std::string& url, std::string jsonBody, DownloadCallback onDone) = 0;
  /// Buzzes the device in the player's hand for `seconds` at `strength` (0 to 1): the phone vibrates,
  /// gamepads rumble; nothing where neither can. A later buzz replaces one under way.
  virtual void Vibrate(float seconds, float strength) = 0;
  /// The screen has nowhere further back to go: the platform's next back may leave the program (a
  /// browser's leaves the page). Taps and the game's own screens take it back. Nothing where the
  /// platform has no back.
  virtual void LetNextBackLeave() {}
  /// Whether the game could go back to full screen now: the platform offers it and the game is not in
  /// it. False where the player switches by other means (a desktop's F11).
  virtual bool FullscreenOffered() const { return false; }
  /// Asks for full screen, which a browser grants only inside a tap's own event.
  virtual void EnterFullscreen() {}
  /// Whether the device in the player's hand can report its tilt (the input's kTiltAxis): a phone's.
  virtual bool HasTiltSensor() const = 0;
  /// Asks the player's leave to read the tilt where the browser wants it; call it inside a tap (a
  /// button's click) so that the browser may ask. Nothing happens where no leave is needed.
  virtual void AskForTilt() = 0;
};

}  // namespace platform::kits
