#pragma once
// The game window with its OpenGL 3.3 core context, and the events it receives. F11 toggles desktop
// full screen. Only the render folder touches the windowing library.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/InputEvents.h"

namespace platform::render {

struct WindowOptions {
  std::string title = "Velkaro Chase";
  glm::ivec2 size{1280, 720};  ///< initial size, pixels
  bool vsync = true;           ///< wait for the display's refresh when presenting
  bool fullscreen = false;     ///< start in desktop full screen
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
  std::vector<InputEvent> PollEvents();
  /// Drawable size in pixels.
  glm::ivec2 SizePixels() const;
  /// Dots per inch of the window's display, or 0 when the system does not say.
  float DisplayDpi() const;
  /// Switches between windowed and desktop full screen.
  void ToggleFullscreen();
  bool Fullscreen() const;
  /// Shows the frame just drawn.
  void Present();

private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
