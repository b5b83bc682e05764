/*
 * Opens a desktop window with an OpenGL 3.3 core context through SDL and turns SDL's event queue
 * into the engine's device events. Window::Open builds an Impl step by step and wraps it in a
 * Window only once window and context exist; Impl's destructor undoes whatever part was built.
 * PollEvents drains the queue through Impl's Translate functions, which give pointer and touch
 * positions in drawable pixels, the unit SizePixels uses too. Members for features not offered
 * here do nothing or return fixed values.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <unordered_map>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "SdlEvents.h"

namespace platform::render {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Keyed by joystick instance id, which axis, button and removal events carry; the added event
  // carries a device index instead.
  std::unordered_map<SDL_JoystickID, SDL_GameController*> gamepads;

  // Also runs on a half-built Impl when Open fails, hence the null checks. Pads and context go
  // before the window and the subsystems they depend on.
  ~Impl() {
    for (auto& [id, pad] : gamepads) SDL_GameControllerClose(pad);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // SDL counts subsystem starts, so this pairs with the one successful SDL_InitSubSystem in
    // Open.
    SDL_QuitSubSystem(kSubsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also releases the library's own helpers
  }

  // Mouse positions come in window units; the drawable may be denser (high-density displays).
  glm::vec2 ToPixels(int x, int y) const {
    // The starting 1s and the max below keep the division from hitting zero. With a window 800
    // wide and a drawable 1600 wide, x = 100 becomes 100 * 1600 / 800 = 200.
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const glm::ivec2 drawable = DrawableSize();
    return {float(x) * drawable.x / std::max(windowWidth, 1), float(y) * drawable.y / std::max(windowHeight, 1)};
  }

  glm::ivec2 DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
  }

  void Translate(const SDL_Event& event, std::vector<DeviceEvent>& out);
  void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<DeviceEvent>& out);
  void TranslateGamepadEvent(const SDL_Event& event, std::vector<DeviceEvent>& out);
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    log::Error(std::string("window: cannot start video (") + SDL_GetError() + "); is a display available?");
    return nullptr;
  }
  // Created only after the subsystems have started, so its destructor never stops what was not
  // started; from here on each early return cleans up through it.
  auto impl = std::make_unique<Impl>();
  // SDL reads these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                                  options.size.y, flags);
  if (!impl->window) {
    log::Error(std::string("window: cannot create it (") + SDL_GetError() + ")");
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    log::Error(std::string("window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    return nullptr;
  }
  // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
  // current. A refusal matters only if vsync was asked for, and even then the window opens.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    log::Info("window: vsync is not available; frames are paced by the game loop only");
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Window::~Window() = default;

std::vector<DeviceEvent> Window::PollEvents() {
  std::vector<DeviceEvent> events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    impl_->Translate(event, events);
    // F11 still reaches the caller as a KeyEvent. Ignoring repeats keeps a held key from flipping
    // the mode over and over.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
  }
  return events;
}

void Window::Impl::Translate(const SDL_Event& event, std::vector<DeviceEvent>& out) {
  switch (event.type) {
    case SDL_QUIT: out.push_back(CloseEvent{}); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.push_back(KeyEvent{sdl::KeyFromKeycode(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0});
      break;
    case SDL_TEXTINPUT: out.push_back(TextEvent{event.text.text}); break;
    case SDL_MOUSEMOTION:
      // SDL can synthesise mouse events from touches; they are dropped here and below because the
      // finger cases already report the touch, and a tap would otherwise count twice.
      if (event.motion.which != SDL_TOUCH_MOUSEID) out.push_back(MouseMoveEvent{ToPixels(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const MouseButton button = event.button.button == SDL_BUTTON_LEFT     ? MouseButton::Left
                                 : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                 : event.button.button == SDL_BUTTON_RIGHT  ? MouseButton::Right
                                                                            : MouseButton::Other;
      out.push_back(MouseButtonEvent{button, event.type == SDL_MOUSEBUTTONDOWN, ToPixels(event.button.x, event.button.y)});
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID) out.push_back(MouseWheelEvent{{event.wheel.preciseX, event.wheel.preciseY}});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Down
                               : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                            : TouchPhase::Move;
      // Finger positions come as fractions of the window, so they scale straight to pixels: 0.5
      // across a 1600-pixel drawable is 800.
      const glm::vec2 size = DrawableSize();
      out.push_back(TouchEvent{int64_t(event.tfinger.fingerId), phase, {event.tfinger.x * size.x, event.tfinger.y * size.y}});
      break;
    }
    default: TranslateGamepadEvent(event, out); break;
  }
}

void Window::Impl::TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<DeviceEvent>& out) {
  switch (event.event) {
    // Losing focus and being minimised can both happen at once, so the same focus state may be
    // reported twice in a row.
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(FocusEvent{true}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(FocusEvent{false}); break;
    // A minimised window may keep the keyboard focus, and the player can no longer see it.
    case SDL_WINDOWEVENT_MINIMIZED: out.push_back(FocusEvent{false}); break;
    case SDL_WINDOWEVENT_RESTORED: out.push_back(FocusEvent{true}); break;
    // Sent for resizes by the user and by the program alike. The event's own numbers are window
    // units, so the drawable is asked instead.
    case SDL_WINDOWEVENT_SIZE_CHANGED: out.push_back(ResizeEvent{DrawableSize()}); break;
    // SDL also queues SDL_QUIT when the last window closes, so one click can yield two
    // CloseEvents.
    case SDL_WINDOWEVENT_CLOSE: out.push_back(CloseEvent{}); break;
    default: break;
  }
}

void Window::Impl::TranslateGamepadEvent(const SDL_Event& event, std::vector<DeviceEvent>& out) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (!pad) {
        log::Warn(std::string("gamepad: cannot open it (") + SDL_GetError() + ")");
        break;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // Opening an open pad returns the same pointer with its reference count raised, so the close
      // below drops only the extra reference and the stored one stays valid.
      if (!gamepads.emplace(id, pad).second) {
        SDL_GameControllerClose(pad);  // already open: the library reports pads present at start-up twice
        break;
      }
      out.push_back(GamepadConnectionEvent{int(id), true});
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = gamepads.find(event.cdevice.which);
      // A pad that was never opened was never announced, so its removal is not reported either.
      if (it == gamepads.end()) break;
      SDL_GameControllerClose(it->second);
      gamepads.erase(it);
      out.push_back(GamepadConnectionEvent{int(event.cdevice.which), false});
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // An axis or button the engine has no name for comes back empty and is dropped.
      if (auto axis = sdl::AxisFromSdl(event.caxis.axis))
        out.push_back(GamepadAxisEvent{int(event.caxis.which), *axis, sdl::NormalizeAxis(event.caxis.value)});
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto button = sdl::ButtonFromSdl(event.cbutton.button))
        out.push_back(GamepadButtonEvent{int(event.cbutton.which), *button, event.type == SDL_CONTROLLERBUTTONDOWN});
      break;
    default: break;
  }
}

glm::ivec2 Window::SizePixels() const { return impl_->DrawableSize(); }

WindowInsets Window::SafeInsets() const { return {}; }

void Window::SetRenderScale(float) {}

void Window::Vibrate(float seconds, float strength) {
  // Clamping keeps the cast within 16 bits: strength 0.5 gives 32767, and anything above 1 gives
  // 65535. Both motors get the same level.
  const auto level = Uint16(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  const auto ms = Uint32(std::max(seconds, 0.0f) * 1000);
  for (auto& [id, pad] : impl_->gamepads) SDL_GameControllerRumble(pad, level, level, ms);
}

// A desktop steers with keys and sticks: it offers no tilt.
bool Window::HasTiltSensor() const { return false; }

void Window::AskForTilt() {}

float Window::DisplayDpi() const {
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  float dpi = 0;
  // 0 tells the caller that the density is unknown.
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
  return dpi;
}

void Window::LetNextBackLeave() {}

bool Window::FullscreenOffered() const { return false; }

void Window::EnterFullscreen() {}

void Window::ToggleFullscreen() {
  SDL_SetWindowFullscreen(impl_->window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetGestureHook(std::function<void()>) {}

bool Window::ContextLost() const { return false; }

int Window::ContextRestores() const { return 0; }

// epoxy encodes the version as ten times major plus minor, so 3.3 reads as 33. It asks the current
// context, so one must be current.
std::string_view Window::ShaderHeader() const { return epoxy_gl_version() >= 33 ? "#version 330 core\n" : ""; }

// The desktop flag includes the plain fullscreen bit, so this is true for either kind of
// fullscreen.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

}  // namespace platform::render
