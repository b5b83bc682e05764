#pragma once
// The game window with its OpenGL 3.3 core context, and the events it receives. F11 toggles desktop
// full screen. A backend implements it (src/backends/): the engine touches no windowing library.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/DeviceEvents.h"

namespace platform::render {

struct WindowOptions {
  std::string title = "Velkaro Chase";
  glm::ivec2 size{1280, 720};  ///< initial size, pixels
  bool vsync = true;           ///< wait for the display's refresh when presenting
  bool fullscreen = false;     ///< start in desktop full screen
};

/// The strips along the window's edges that the system covers (a notch, rounded corners, a gesture bar),
/// pixels; the interface keeps inside them.
struct WindowInsets {
  int top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const WindowInsets&, const WindowInsets&) = default;
};

class Window {
public:
  /// Opens the window and makes its GL context current. Logs and returns null when there is no display
  /// or no OpenGL 3.3 core context.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Everything that happened since the last call, in order. Handles F11 itself (and reports it too).
  std::vector<DeviceEvent> PollEvents();
  /// Drawable size in pixels.
  glm::ivec2 SizePixels() const;
  /// Dots per inch of the window's display, or 0 when the system does not say.
  float DisplayDpi() const;
  /// What the system covers of the window now; none on a desktop.
  WindowInsets SafeInsets() const;
  /// Draws at `scale` (0.25 to 1) of the display's pixels and lets the page scale the picture up, to
  /// save work (the drawable's size and density change with it). The browser only: a desktop window
  /// draws at its full size.
  void SetRenderScale(float scale);
  /// Vibrates the phone, or rumbles every open gamepad, for `seconds` at `strength` (0 to 1).
  void Vibrate(float seconds, float strength);
  /// The platform's next back leaves the program (the browser's leaves the page) unless a tap comes
  /// first; a desktop window has no such back.
  void LetNextBackLeave();
  /// Whether the window could be put back to full screen by the game: the browser offers it and the page
  /// is not in it. A desktop window says no (F11 switches it).
  bool FullscreenOffered() const;
  /// Asks for full screen where FullscreenOffered; inside a tap's event in the browser.
  void EnterFullscreen();
  /// Whether the device can report its tilt (TiltEvent): a phone's orientation sensor, found once it
  /// sends a reading or where the browser wants leave asked first. A desktop window has none.
  bool HasTiltSensor() const;
  /// Asks the player's leave to read the tilt where the browser wants it; must run inside the player's
  /// gesture (see SetGestureHook). Readings follow once it is given; elsewhere nothing happens.
  void AskForTilt();
  /// Switches between windowed and desktop full screen.
  void ToggleFullscreen();
  bool Fullscreen() const;
  /// Shows the frame just drawn.
  void Present();
  /// In the browser, runs inside the page's event when a finger lifts or a mouse button goes up, after
  /// the release is queued: what it does counts as the player's gesture, which browsers require to
  /// open a page or go full screen. The desktop never calls it.
  void SetGestureHook(std::function<void()> hook);
  /// The browser has taken the GL context away (its objects are gone); it may give a fresh one back.
  bool ContextLost() const;
  /// How many times a lost context was given back: each time, everything made in it before is gone.
  int ContextRestores() const;
  /// What every shader starts with in this context: its shading language's version line, and default
  /// precisions where the language wants them. Empty when the context is too old for the renderer.
  std::string_view ShaderHeader() const;

private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
