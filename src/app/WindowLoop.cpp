/*
 * Ties a window, its renderer and the engine together and drives them frame by frame. Open makes
 * the window and then the renderer on it, and the constructor wires callbacks both ways: window
 * events reach the engine through the input object, while the device services reach the window
 * through hooks. Run resets the counters and hands Step and Finish to RunSteps, which calls Step
 * until it returns false. Most callbacks capture this, so the loop has to stay in place while they
 * can be called.
 */
#include "app/WindowLoop.h"

#include "tools/script/AdOverlayView.h"
#include "app/FrameDriver.h"
#include "app/Program.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/SafeArea.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <chrono>

namespace platform::app {

using namespace script;

std::unique_ptr<WindowLoop> WindowLoop::Open(Engine& engine, WindowLoopSettings settings) {
  // A screenshot run paces itself: waiting for the display would only slow it down.
  const bool vsync = !settings.screenshot;
  std::unique_ptr<render::Window> window = render::Window::Open({.title = settings.title, .size = settings.size, .vsync = vsync});
  if (!window) return nullptr;
  std::unique_ptr<render::Renderer> renderer = render::MakeGlRenderer(*window);
  if (!renderer) return nullptr;
  return std::unique_ptr<WindowLoop>(new WindowLoop(engine, std::move(settings), std::move(window), std::move(renderer)));
}

// Members are initialised in the order the class declares them, with settings_ ahead of the
// presenter and the input. Their arguments must therefore read settings_, because the settings
// parameter has already been moved from.
WindowLoop::WindowLoop(Engine& engine, WindowLoopSettings settings, std::unique_ptr<render::Window> window,
                       std::unique_ptr<render::Renderer> renderer)
    : engine_(engine),
      settings_(std::move(settings)),
      window_(std::move(window)),
      presenter_(std::make_unique<ScenePresenter>(engine, std::move(renderer), settings_.assets)),
      input_(engine.input(), {.ads = settings_.ads,
                              .onFocusChanged = [this](bool focused) { OnFocusChanged(focused); },
                              .onResized = [this](glm::ivec2 pixels) { ReportScreen(pixels); },
                              .onClose = [this] { engine_.RequestQuit(); }}) {
  // The font serves just these overlays, so a run without the simulator does not load it. The
  // overlays are asked for again at each draw, so one that opens or closes later needs no new
  // registration.
  if (settings_.ads) {
    font_ = render::Font::Load(SceneFontFile(settings_.assets));
    presenter_->system().AddScreenOverlay(render::kAdsOverlayOrder, [this](render::ScreenLayer& screen, glm::ivec2 viewport) {
      DrawAdOverlays(settings_.ads->Overlays(), screen, viewport, font_);
    });
  }
  // The starting size is reported by hand, as onResized covers later changes. This needs the
  // presenter, whose interface is given the size too.
  ReportScreen(window_->SizePixels());
  window_->SetGestureHook(StepNow);
  if (settings_.device) {
    settings_.device->SetVibrator([this](float seconds, float strength) { window_->Vibrate(seconds, strength); });
    settings_.device->SetBackLeaver([this] { window_->LetNextBackLeave(); });
    settings_.device->SetFullscreenHooks({.offered = [this] { return window_->FullscreenOffered(); },
                                          .enter = [this] { window_->EnterFullscreen(); }});
    settings_.device->SetTiltSensor({.present = [this] { return window_->HasTiltSensor(); }, .ask = [this] { window_->AskForTilt(); }});
  }
}

WindowLoop::~WindowLoop() {
  // The hooks capture this and the device object is not owned here, so it could call into a
  // destroyed loop if they stayed set. It must itself still exist at this point.
  if (settings_.device) {  // the window goes with the loop
    settings_.device->SetVibrator({});
    settings_.device->SetBackLeaver({});
    settings_.device->SetFullscreenHooks({});
    settings_.device->SetTiltSensor({});
  }
}

// Out of the player's sight the game is silent, whatever the scene; the game itself decides the rest
// (the run's automatic pause).
void WindowLoop::OnFocusChanged(bool focused) {
  audio::SuspendOutput(!focused);
  if (settings_.onFocusChanged) settings_.onFocusChanged(focused);
}

void WindowLoop::ReportScreen(glm::ivec2 pixels) {
  // A given safe area replaces all four of the window's insets; the two are not merged.
  const render::WindowInsets in = settings_.safeArea.value_or(window_->SafeInsets());
  screen_ = {.widthPx = pixels.x,
             .heightPx = pixels.y,
             .dpi = window_->DisplayDpi(),
             .insetTop = in.top,
             .insetRight = in.right,
             .insetBottom = in.bottom,
             .insetLeft = in.left};
  if (settings_.ads) settings_.ads->SetScreen(screen_);
  if (settings_.device) settings_.device->SetScreen(screen_);
  presenter_->ui().SetWindowSize(pixels);
  ui::SetSafeInsets({float(in.top), float(in.right), float(in.bottom), float(in.left)});
}

bool WindowLoop::Step() {
  // With frames = 3 the counter goes 1, 2, 3 and the fourth call returns false; with 0 no frame
  // runs, and a negative value sets no limit.
  if (engine_.quitRequested() || (settings_.frames >= 0 && frame_ >= settings_.frames)) return false;
  ++frame_;
  const bool screenshot = settings_.screenshot.has_value();
  // The cap is read again on every step, so a changed setting takes effect without restarting the
  // loop.
  if (settings_.frameRateCap && !screenshot) PaceSteps(settings_.frameRateCap());
  if (settings_.renderScale) window_->SetRenderScale(settings_.renderScale());
  // Events go in before the engine's frame so that this frame already sees them. A close event
  // asks for the quit here, yet the frame below still runs, as the last one.
  for (const DeviceEvent& event : window_->PollEvents()) input_.Handle(event);
  const Clock::time_point now = Clock::now();
  const float elapsed = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  // A stall of 0.4 s counts as 0.1 s. Since lastFrame_ has already moved to now, the other 0.3 s
  // are dropped and do not spill into the next frame.
  engine_.RunFrame(screenshot ? kHeadlessFrameSeconds : std::clamp(elapsed, 0.0f, kMaxWindowFrameSeconds));
  // Tested after the engine's frame, so a quit asked for during it still gets its screenshot. The
  // picture is saved before Present because OpenGL leaves the back buffer undefined after a swap.
  const bool lastFrame = frame_ == settings_.frames || engine_.quitRequested();
  if (screenshot && lastFrame) saved_ = presenter_->renderer().SaveScreenshot(*settings_.screenshot);
  window_->Present();
  return true;
}

int WindowLoop::Finish() const {
  if (settings_.screenshot && !saved_) {
    log::Error("screenshot " + settings_.screenshot->string() + " was not saved (see above, or no frame was drawn)");
    return 1;
  }
  return 0;
}

int WindowLoop::Run() {
  // A screenshot must show the same moment on every machine, and a replay, played headless, activates
  // a load on the frame that started it; plain play never waits for the disk.
  engine_.scenes().SetWaitForReads(settings_.screenshot.has_value() || settings_.recorded);
  frame_ = 0;  // each call runs its own count of frames
  saved_ = false;
  // Without this the first step would measure from the clock's epoch, or from the end of an
  // earlier run, and usually count the full clamped maximum.
  lastFrame_ = Clock::now();
  return RunSteps([this] { return Step(); }, [this] { return Finish(); });
}

}  // namespace platform::app
