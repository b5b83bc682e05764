// The game window in the browser: the page's canvas with a WebGL2 context, and the page's events
// (keys, mouse, touch, gamepads, resize, visibility) in the engine's own terms. Events arrive in the
// browser's callbacks and wait in a queue until the frame polls them.
#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/Tilt.h"
#include "engine/render/SlowFrames.h"

namespace platform::render {

namespace {

// Moves what the page's text input received since the last call into `buffer`; its length in bytes
// (0 when nothing came or it does not fit).
EM_JS(int, TakePageTypedText, (char* buffer, int size), {
  var typed = Module.vkTyped || "";
  if (typed === "") return 0;
  Module.vkTyped = "";
  if (lengthBytesUTF8(typed) >= size) return 0;
  stringToUTF8(typed, buffer, size);
  return lengthBytesUTF8(typed);
});

EM_JS(bool, PageTextInputFocused, (), {
  return typeof document !== "undefined" && !!document.activeElement && document.activeElement.id === "vk-text-input";
});

// Asks for full screen and notes, from then on, whether the page got it (see PageWasFullscreen).
EM_JS(void, RequestPageFullscreen, (), {
  const page = document.documentElement;
  const request = page.requestFullscreen || page.webkitRequestFullscreen;
  if (!request) return;
  if (!window.velkaroWatchesFullscreen) {
    window.velkaroWatchesFullscreen = true;
    const note = () => { if (document.fullscreenElement || document.webkitFullscreenElement) window.velkaroWasFullscreen = true; };
    document.addEventListener("fullscreenchange", note);
    document.addEventListener("webkitfullscreenchange", note);
  }
  window.velkaroWasFullscreen = false;
  const asked = request.call(page);
  if (asked && asked.catch) asked.catch(() => {});  // refused: the game plays in the page as it is
});

// Whether the page went full screen since the last ask.
EM_JS(bool, PageWasFullscreen, (), { return !!window.velkaroWasFullscreen; });

EM_JS(void, ExitPageFullscreen, (), {
  const exit = document.exitFullscreen || document.webkitExitFullscreen;
  if (exit && (document.fullscreenElement || document.webkitFullscreenElement)) exit.call(document);
});

EM_JS(void, VibratePage, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);  // phones without a motor, and desktops, have none
});

// The page's history code (web/index.html) counts the browser's backs that reached the game.
EM_JS(int, TakePageBacks, (), {
  const backs = window.velkaroBacks || 0;
  window.velkaroBacks = 0;
  return backs;
});

EM_JS(void, LetPageBackLeave, (), {
  if (window.velkaroLetBackLeave) window.velkaroLetBackLeave();
});

EM_JS(bool, PageOffersFullscreen, (), {
  const page = document.documentElement;
  return !!((document.fullscreenEnabled || document.webkitFullscreenEnabled) &&
            (page.requestFullscreen || page.webkitRequestFullscreen));
});

EM_JS(bool, PageIsFullscreen, (), { return !!(document.fullscreenElement || document.webkitFullscreenElement); });

// The page's safe-area insets in CSS pixels, top, right, bottom, left, read from a hidden probe whose
// padding is the env() values (a page that sets --velkaro-safe-area-* overrides them, for tests).
EM_JS(void, ReadPageSafeInsets, (double* out), {
  let probe = document.getElementById("velkaro-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "velkaro-safe-area";
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
        ["top", "right", "bottom", "left"].map(side =>
            "padding-" + side + ":var(--velkaro-safe-area-" + side + ",env(safe-area-inset-" + side + ",0px))").join(";");
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  ["top", "right", "bottom", "left"].forEach((side, i) => {
    HEAPF64[(out >> 3) + i] = parseFloat(style.getPropertyValue("padding-" + side)) || 0;
  });
});

// The page replaces the blank canvas with its failure screen (web/index.html), when it has one.
EM_JS(void, TellPageNoWebGl2, (), {
  if (Module["velkaroFailed"]) Module["velkaroFailed"]("webgl", "the canvas gave no WebGL 2 context");
});

// The orientation sensor's latest reading, with the screen's turn at the time, waits for the frame; a
// desktop's empty readings (no sensor) are no readings.
EM_JS(void, ListenForPageTilt, (), {
  const tilt = Module["velkaroTilt"] = {reading: null, seen: false};
  window.addEventListener("deviceorientation", (event) => {
    if (event.beta === null || event.gamma === null) return;
    const turned = (screen.orientation ? screen.orientation.angle : window.orientation) || 0;
    tilt.reading = [event.beta, event.gamma, turned];
    tilt.seen = true;
  });
});

// Fills beta, gamma and the screen's turn; false when no reading came since the last call.
EM_JS(bool, TakePageTilt, (double* out), {
  const tilt = Module["velkaroTilt"];
  if (!tilt || !tilt.reading) return false;
  tilt.reading.forEach((value, i) => { HEAPF64[(out >> 3) + i] = value; });
  tilt.reading = null;
  return true;
});

EM_JS(bool, PageHasTilt, (), {
  const asks = typeof DeviceOrientationEvent !== "undefined" && typeof DeviceOrientationEvent.requestPermission === "function";
  return asks || !!(Module["velkaroTilt"] && Module["velkaroTilt"].seen);
});

EM_JS(void, AskPageForTilt, (), {
  if (typeof DeviceOrientationEvent === "undefined" || typeof DeviceOrientationEvent.requestPermission !== "function") return;
  DeviceOrientationEvent.requestPermission().catch(() => {});  // refused: no readings, the game says nothing
});

constexpr const char* kCanvas = "#canvas";
// Mouse events this soon after a touch are the browser's copies of it (sent when the touch could not be
// cancelled), not a mouse.
constexpr double kEmulatedMouseMs = 800;
constexpr int kStandardButtons = 17;

Key KeyFromCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key")) return Key(int(Key::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.starts_with("Digit")) return Key(int(Key::Num0) + (code[5] - '0'));
  if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
    const int number = std::atoi(code.data() + 1);
    if (number >= 1 && number <= 12) return Key(int(Key::F1) + number - 1);
  }
  static const std::unordered_map<std::string_view, Key> named = {
      {"ArrowLeft", Key::Left},        {"ArrowRight", Key::Right},       {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},        {"Enter", Key::Enter},            {"NumpadEnter", Key::Enter},
      {"Space", Key::Space},           {"Escape", Key::Escape},          {"Backspace", Key::Backspace},
      {"Tab", Key::Tab},               {"ShiftLeft", Key::LeftShift},    {"ShiftRight", Key::RightShift},
      {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl}, {"AltLeft", Key::LeftAlt},
      {"AltRight", Key::RightAlt},     {"PageUp", Key::PageUp},          {"PageDown", Key::PageDown},
      {"Home", Key::Home},             {"End", Key::End}};
  auto it = named.find(code);
  return it == named.end() ? Key::Unknown : it->second;
}

// The standard gamepad layout's buttons, by index.
constexpr std::array<std::optional<GamepadButton>, kStandardButtons> kButtons = {
    GamepadButton::South,     GamepadButton::East,         GamepadButton::West,      GamepadButton::North,
    GamepadButton::LeftShoulder, GamepadButton::RightShoulder, std::nullopt,          std::nullopt,
    GamepadButton::Back,      GamepadButton::Start,        GamepadButton::LeftStick, GamepadButton::RightStick,
    GamepadButton::DpadUp,    GamepadButton::DpadDown,     GamepadButton::DpadLeft,  GamepadButton::DpadRight,
    GamepadButton::Guide};

struct PadState {
  std::array<bool, kStandardButtons> buttons{};
  std::array<float, 6> axes{};
};

// Drawable pixels per CSS pixel. Past two, a phone's extra pixels are too small to see and cost a third
// more fill per frame and more; the browser scales the drawable up to the screen.
constexpr double kMaxPixelRatio = 2;

// Of the pixels the ratio gives, the part drawn (the battery saver draws fewer); the page scales up.
double& RenderScale() {
  static double scale = 1;
  return scale;
}

double PixelRatio() { return std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio) * RenderScale(); }

// Frames are drawn into a multisampled buffer of our own and resolved into the page's at each present,
// where pixels are big enough to show jagged edges. The context's own multisampling is fixed when it
// is made; ours is dropped for good once frames are too slow for it.
class Multisampling {
public:
  static bool Wanted() { return PixelRatio() < 2; }

  // Binds the buffer for the frame to come, (re)making it for the drawable's size and a fresh context.
  void Bind(glm::ivec2 size, int contextRestores) {
    if (dropped_) return;
    if (size != size_ || contextRestores != restores_) Make(size, contextRestores);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }

  // Resolves the frame into the page's buffer; notes its length and drops the buffer after a run of slow ones.
  void Resolve(double frameMs) {
    if (dropped_ || !framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (slow_.Note(frameMs)) Drop();
  }

  // The context is gone: its names are forgotten, not deleted.
  void Forget() { framebuffer_ = color_ = depth_ = 0; }

private:
  void Make(glm::ivec2 size, int contextRestores) {
    if (restores_ == contextRestores) Delete();
    Forget();
    size_ = size;
    restores_ = contextRestores;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLsizei samples = std::min<GLint>(4, most);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // The page's buffer has no alpha (the canvas is opaque): a resolve needs the same format on both sides.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB8, size.x, size.y);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples < 1 || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::Warn("window: no multisampled buffer here; drawing without multisampling");
      Drop();
    }
  }

  void Delete() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
  }

  void Drop() {
    if (!dropped_ && framebuffer_) log::Info("window: frames are slow; multisampling is off from now on");
    Delete();
    Forget();
    dropped_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0, 0};
  int restores_ = -1;
  bool dropped_ = false;
  SlowFrames slow_;
};

}  // namespace

struct Window::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::vector<DeviceEvent> queue;
  std::unordered_map<int, PadState> pads;
  bool contextLost = false;
  int contextRestores = 0;
  bool askedFullscreen = false;
  double lastTouchMs = -kEmulatedMouseMs;
  std::function<void()> gesture;
  std::optional<Multisampling> multisampling;
  double lastPresentMs = 0;

  // Canvas pixels per CSS pixel: the page sizes the canvas in CSS pixels, the drawable follows the
  // device's pixel ratio.
  glm::vec2 ToPixels(double cssX, double cssY) const {
    double width = 1, height = 1;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const glm::ivec2 drawable = DrawableSize();
    return {float(cssX * drawable.x / std::max(width, 1.0)), float(cssY * drawable.y / std::max(height, 1.0))};
  }

  glm::ivec2 DrawableSize() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return {width, height};
  }

  // Makes the drawable match the canvas's CSS size times the pixel ratio; reports a change.
  void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = PixelRatio();
    const glm::ivec2 wanted{int(std::lround(cssWidth * ratio)), int(std::lround(cssHeight * ratio))};
    if (wanted.x <= 0 || wanted.y <= 0 || wanted == DrawableSize()) return;
    emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
    if (multisampling) multisampling->Bind(wanted, contextRestores);  // the next frame draws at the new size
    queue.push_back(ResizeEvent{wanted});
  }

  // Browsers grant full screen only inside a user's gesture: the first tap or click asks, and once the
  // player has left full screen (a phone's first back gesture leaves it) the next tap asks again; a
  // refused ask is not repeated at every tap. The whole page goes full screen, so the canvas keeps its
  // CSS size and the resize that follows fits the drawable; full screen on the canvas itself would
  // leave its drawable at the old size.
  void AskFullscreenAgain() {
    if (PageIsFullscreen() || (askedFullscreen && !PageWasFullscreen())) return;
    askedFullscreen = true;
    RequestPageFullscreen();
  }

  // After a release: the frame runs now, inside the browser's event.
  void Released() {
    AskFullscreenAgain();
    if (gesture) gesture();
  }

  void SampleGamepads();
  void Listen();

  // The browser's callbacks: each queues what happened.
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto& impl = *static_cast<Impl*>(data);
    const Key key = KeyFromCode(event->code);
    if (key == Key::Unknown) return EM_FALSE;
    impl.queue.push_back(KeyEvent{key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0});
    // While the page's text input has the focus, the characters reach it and come back as typed text;
    // the keys that edit or end the typing stay the game's.
    const bool editKey = key == Key::Enter || key == Key::Escape || key == Key::Backspace || key == Key::Tab;
    if (!editKey && PageTextInputFocused()) return EM_FALSE;
    return EM_TRUE;  // the page must not scroll on arrows and space
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& impl = *static_cast<Impl*>(data);
    if (emscripten_get_now() - impl.lastTouchMs < kEmulatedMouseMs) return EM_FALSE;
    const glm::vec2 at = impl.ToPixels(event->targetX, event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      impl.queue.push_back(MouseMoveEvent{at});
      return EM_FALSE;
    }
    const MouseButton button = event->button == 0 ? MouseButton::Left
                               : event->button == 1 ? MouseButton::Middle
                               : event->button == 2 ? MouseButton::Right
                                                    : MouseButton::Other;
    impl.queue.push_back(MouseButtonEvent{button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, at});
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) impl.Released();
    return EM_TRUE;
  }

  // Pages give a wheel's turn in pixels or lines; a notch per event keeps only its direction.
  static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* data) {
    auto& impl = *static_cast<Impl*>(data);
    const auto sign = [](double d) { return d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f; };
    impl.queue.push_back(MouseWheelEvent{{sign(event->deltaX), -sign(event->deltaY)}});
    return EM_TRUE;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& impl = *static_cast<Impl*>(data);
    impl.lastTouchMs = emscripten_get_now();
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? TouchPhase::Down
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Move
                                                                  : TouchPhase::Up;
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (!touch.isChanged) continue;
      impl.queue.push_back(TouchEvent{touch.identifier, phase, impl.ToPixels(touch.targetX, touch.targetY)});
    }
    if (phase == TouchPhase::Up) impl.Released();
    // The page cancels touches itself, and only those the browser lets it cancel (web/index.html): a
    // touch that arrives while a long frame runs cannot be cancelled, and trying is an error there.
    return EM_FALSE;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<Impl*>(data)->FitCanvas();
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<Impl*>(data)->queue.push_back(FocusEvent{!event->hidden});
    return EM_FALSE;
  }

  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<Impl*>(data)->queue.push_back(FocusEvent{type == EMSCRIPTEN_EVENT_FOCUS});
    return EM_FALSE;
  }

  static EM_BOOL OnContext(int type, const void*, void* data) {
    auto& impl = *static_cast<Impl*>(data);
    impl.contextLost = type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST;
    if (!impl.contextLost) ++impl.contextRestores;
    // Nobody can play a game they cannot see: the loss counts as the window losing the focus (a run
    // pauses, held input lets go), and the pause menu is what the picture shows when it returns.
    if (impl.contextLost) impl.queue.push_back(FocusEvent{false});
    log::Warn(impl.contextLost ? "window: the WebGL context was lost; drawing stops until it is restored"
                               : "window: the WebGL context was restored; the renderer builds its objects again");
    return EM_TRUE;  // lets the browser restore it
  }
};


void Window::Impl::Listen() {
  const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(page, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(page, this, EM_TRUE, OnKey);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_resize_callback(page, this, EM_FALSE, OnResize);
  emscripten_set_orientationchange_callback(this, EM_FALSE, [](int, const EmscriptenOrientationChangeEvent*, void* data) {
    static_cast<Impl*>(data)->FitCanvas();
    return EM_FALSE;
  });
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(page, this, EM_FALSE, OnFocus);
  emscripten_set_focus_callback(page, this, EM_FALSE, OnFocus);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE,
                                           [](int type, const void* event, void* data) { return OnContext(type, event, data); });
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE,
                                               [](int type, const void* event, void* data) { return OnContext(type, event, data); });
  ListenForPageTilt();
}

// The browser reports gamepads only by polling: each poll turns the changes since the last into events.
void Window::Impl::SampleGamepads() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = emscripten_get_num_gamepads();
  for (int index = 0; index < count; ++index) {
    EmscriptenGamepadEvent state{};
    const bool present = emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS && state.connected;
    auto known = pads.find(index);
    if (!present) {
      if (known != pads.end()) {
        pads.erase(known);
        queue.push_back(GamepadConnectionEvent{index, false});
      }
      continue;
    }
    if (known == pads.end()) {
      known = pads.emplace(index, PadState{}).first;
      queue.push_back(GamepadConnectionEvent{index, true});
    }
    PadState& last = known->second;
    for (int b = 0; b < kStandardButtons && b < state.numButtons; ++b) {
      const bool down = state.digitalButton[b] != 0;
      if (down == last.buttons[b]) continue;
      last.buttons[b] = down;
      if (kButtons[b]) queue.push_back(GamepadButtonEvent{index, *kButtons[b], down});
    }
    const std::array<float, 6> axes = {float(state.numAxes > 0 ? state.axis[0] : 0), float(state.numAxes > 1 ? state.axis[1] : 0),
                                       float(state.numAxes > 2 ? state.axis[2] : 0), float(state.numAxes > 3 ? state.axis[3] : 0),
                                       float(state.numButtons > 6 ? state.analogButton[6] : 0),
                                       float(state.numButtons > 7 ? state.analogButton[7] : 0)};
    for (size_t a = 0; a < axes.size(); ++a) {
      if (axes[a] == last.axes[a]) continue;
      last.axes[a] = axes[a];
      queue.push_back(GamepadAxisEvent{index, GamepadAxis(a), axes[a]});
    }
  }
}

std::unique_ptr<Window> Window::Open(const WindowOptions&) {
  auto impl = std::make_unique<Impl>();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;  // our own buffer multisamples, so that it can be given up
  attributes.preserveDrawingBuffer = EM_FALSE;  // the page shows the frame; nothing reads it back later
  impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (impl->context <= 0) {
    log::Error("window: no WebGL2 context on the page's canvas");
    TellPageNoWebGl2();
    return nullptr;
  }
  emscripten_webgl_make_context_current(impl->context);
  impl->FitCanvas();
  impl->queue.clear();  // the first size is read, not reported
  impl->Listen();
  if (Multisampling::Wanted()) {
    impl->multisampling.emplace();
    impl->multisampling->Bind(impl->DrawableSize(), impl->contextRestores);
  }
  impl->lastPresentMs = emscripten_get_now();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
  emscripten_html5_remove_all_event_listeners();
  if (impl_->context > 0) emscripten_webgl_destroy_context(impl_->context);
}

std::vector<DeviceEvent> Window::PollEvents() {
  impl_->SampleGamepads();
  for (int backs = TakePageBacks(); backs > 0; --backs) impl_->queue.push_back(BackEvent{});
  if (std::array<double, 3> tilt{}; TakePageTilt(tilt.data())) {
    impl_->queue.push_back(TiltEvent{LeanTowardScreenRight({float(tilt[0]), float(tilt[1]), float(tilt[2])})});
  }
  char typed[256];
  if (const int length = TakePageTypedText(typed, sizeof typed); length > 0) {
    impl_->queue.push_back(TextEvent{std::string(typed, size_t(length))});
  }
  std::vector<DeviceEvent> events;
  events.swap(impl_->queue);
  return events;
}

glm::ivec2 Window::SizePixels() const { return impl_->DrawableSize(); }

float Window::DisplayDpi() const { return float(96.0 * PixelRatio()); }

// A phone's motor has no strength: a weak buzz is a shorter one.
void Window::Vibrate(float seconds, float strength) {
  const int ms = int(std::lround(std::max(seconds, 0.0f) * std::clamp(strength, 0.0f, 1.0f) * 1000));
  if (ms > 0) VibratePage(ms);
}

bool Window::HasTiltSensor() const { return PageHasTilt(); }

void Window::AskForTilt() { AskPageForTilt(); }

void Window::SetRenderScale(float scale) {
  const double wanted = std::clamp(double(scale), 0.25, 1.0);
  if (wanted == RenderScale()) return;
  RenderScale() = wanted;
  impl_->FitCanvas();
}

WindowInsets Window::SafeInsets() const {
  std::array<double, 4> css{};
  ReadPageSafeInsets(css.data());
  const glm::vec2 scale = impl_->ToPixels(1, 1);
  const auto px = [](double v, float s) { return int(std::lround(std::max(v, 0.0) * s)); };
  return {px(css[0], scale.y), px(css[1], scale.x), px(css[2], scale.y), px(css[3], scale.x)};
}

void Window::LetNextBackLeave() { LetPageBackLeave(); }

bool Window::FullscreenOffered() const { return PageOffersFullscreen() && !PageIsFullscreen(); }

void Window::EnterFullscreen() {
  if (!FullscreenOffered()) return;
  impl_->askedFullscreen = true;
  RequestPageFullscreen();
}

void Window::ToggleFullscreen() {
  if (Fullscreen()) {
    ExitPageFullscreen();
  } else {
    RequestPageFullscreen();
  }
}

bool Window::Fullscreen() const { return PageIsFullscreen(); }

void Window::SetGestureHook(std::function<void()> hook) { impl_->gesture = std::move(hook); }

bool Window::ContextLost() const { return impl_->contextLost; }

int Window::ContextRestores() const { return impl_->contextRestores; }

// The page asks for WebGL2 or gets no context at all.
std::string_view Window::ShaderHeader() const { return "#version 300 es\nprecision highp float;\nprecision highp int;\n"; }

// The browser shows the frame when the animation-frame callback returns.
void Window::Present() {
  const double now = emscripten_get_now();
  const double frameMs = now - impl_->lastPresentMs;
  impl_->lastPresentMs = now;
  if (!impl_->multisampling) return;
  if (impl_->contextLost) {
    impl_->multisampling->Forget();
    return;
  }
  impl_->multisampling->Resolve(frameMs);
  impl_->multisampling->Bind(impl_->DrawableSize(), impl_->contextRestores);
}

}  // namespace platform::render
