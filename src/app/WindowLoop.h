#pragma once
// The game in its window: the window with an OpenGL renderer, the scene presented through it, the
// window's events fed to the engine's input, the ads simulator's overlays drawn over everything,
// and frames in real time until the window closes, the game quits or a frame count is reached.
// The window's size reaches the interface, the ads simulator and the device services.
#include "app/ScenePresenter.h"
#include "app/WindowInput.h"
#include "engine/core/Engine.h"
#include "engine/kits/SystemDeviceServices.h"
#include "engine/kits/SimulatedAdsSdk.h"
#include "engine/render/Window.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::app {

struct WindowLoopSettings {
  std::string title = "Velkaro Chase";
  glm::ivec2 size{1280, 720};                           ///< initial drawable size, pixels
  std::filesystem::path assets = "assets";              ///< fonts and sprites
  int frames = -1;                                      ///< stop after this many frames; -1: run until quit
  std::optional<std::filesystem::path> screenshot{};    ///< save the last frame here as a PNG
  bool recorded = false;                                ///< the run is written to a replay
  kits::SimulatedAdsSdk* ads = nullptr;                 ///< its overlays are drawn and tapped; null: none
  kits::SystemDeviceServices* device = nullptr;        ///< told the screen's size; may be null
  std::function<void(bool focused)> onFocusChanged{};   ///< the window gained or lost the focus
  std::optional<render::WindowInsets> safeArea{};       ///< instead of what the window reports (tests)
  std::function<int()> frameRateCap{};                  ///< see GameHooks; screenshot runs ignore it
  std::function<float()> renderScale{};                 ///< see GameHooks
};

/// Real seconds a window frame may count at most: a stall (a dragged window, a breakpoint) does not
/// turn into one huge step.
inline constexpr float kMaxWindowFrameSeconds = 0.1f;

class WindowLoop {
public:
  /// Opens the window and its renderer and joins the engine's frames. Null (logged) when there is no
  /// display or no OpenGL 3.3.
  static std::unique_ptr<WindowLoop> Open(Engine& engine, WindowLoopSettings settings);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  /// Runs frames: real time clamped to kMaxWindowFrameSeconds, or the headless frame time when taking a
  /// screenshot (so it shows the same moment on every machine). Returns 0, or 1 when the screenshot
  /// could not be saved. In the browser the frames are the page's animation frames: the call returns
  /// kFramesGoOnInBrowser at once, and the loop (with what it uses) must outlive it.
  int Run();

  ScenePresenter& presenter() { return *presenter_; }
  const kits::ScreenMetrics& screen() const { return screen_; }

private:
  WindowLoop(Engine& engine, WindowLoopSettings settings, std::unique_ptr<render::Window> window,
             std::unique_ptr<render::Renderer> renderer);
  using Clock = std::chrono::steady_clock;
  void OnFocusChanged(bool focused);
  void ReportScreen(glm::ivec2 pixels);
  /// One frame: the window's events, the engine's frame, the picture shown. False once the loop is over.
  bool Step();
  /// The exit code once the loop is over.
  int Finish() const;

  Engine& engine_;
  WindowLoopSettings settings_;
  std::unique_ptr<render::Window> window_;  // before the presenter: the GL context outlives the renderer
  std::unique_ptr<ScenePresenter> presenter_;
  WindowInput input_;
  render::FontRef font_;
  kits::ScreenMetrics screen_;
  int frame_ = 0;
  bool saved_ = false;
  Clock::time_point lastFrame_{};
};

}  // namespace platform::app
