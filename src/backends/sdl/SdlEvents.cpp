/*
 * Translates SDL's key codes, controller buttons and axis readings into the engine's own input
 * types. The functions keep no state and depend solely on their argument. An unmapped key becomes
 * Key::Unknown, whereas an unmapped button or axis becomes nullopt, so callers have to test for
 * each in its own way.
 */
#include "SdlEvents.h"

#include <algorithm>

namespace platform::render::sdl {

Key KeyFromKeycode(SDL_Keycode keycode) {
  // The three ranges rely on both sides numbering letters, digits and function keys without gaps:
  // SDLK_c is 2 past SDLK_a and so gives the value 2 past Key::A. Reordering those parts of Key
  // would silently remap keys.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(int(Key::A) + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<Key>(int(Key::Num0) + (keycode - SDLK_0));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (keycode - SDLK_F1));
  switch (keycode) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    // The keypad's Enter is merged with the main one, so the engine cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return Key::Unknown;
  }
}

std::optional<GamepadButton> ButtonFromSdl(Uint8 button) {
  switch (button) {
    // Face buttons are named by position, so code using them does not depend on the letters
    // printed on a pad.
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<GamepadAxis> AxisFromSdl(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

// The signed range is lopsided: -32768 / 32767 falls just below -1 and is clamped, while 32767
// gives exactly 1 and 0 stays 0. The sign is kept, so a stick pushed down remains positive, and no
// dead zone is applied here.
float NormalizeAxis(Sint16 value) { return std::clamp(float(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace platform::render::sdl
