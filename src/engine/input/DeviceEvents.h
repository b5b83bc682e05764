#pragma once
// What a device reports, in the engine's own vocabulary: keys, mouse, fingers, gamepads, the device's
// tilt, the window's focus, size and close, and the platform's back. Every backend writes these; the
// program turns them into InputState's
// events. Positions are in pixels of the drawable area, origin top-left.
#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/input/Keys.h"

namespace platform {

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;     ///< false = released
  bool repeat = false;  ///< a held key's auto-repeat
};

/// Characters typed on a keyboard (physical or on screen), UTF-8, with the layout already applied.
struct TextEvent {
  std::string text;
};

enum class MouseButton : uint8_t { Left, Middle, Right, Other };

struct MouseMoveEvent {
  glm::vec2 position{0.0f};  ///< pixels
};

struct MouseButtonEvent {
  MouseButton button = MouseButton::Left;
  bool down = true;
  glm::vec2 position{0.0f};  ///< pixels
};

struct MouseWheelEvent {
  glm::vec2 delta{0.0f};  ///< notches; +y away from the user, +x right
};

enum class TouchPhase : uint8_t { Down, Move, Up };

/// A finger on a touch screen. Touches are not reported again as mouse events.
struct TouchEvent {
  int64_t finger = 0;        ///< stable while the finger stays down
  TouchPhase phase = TouchPhase::Down;
  glm::vec2 position{0.0f};  ///< pixels
};

struct GamepadConnectionEvent {
  int gamepad = 0;  ///< id, stable while connected
  bool connected = true;
};

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

struct GamepadAxisEvent {
  int gamepad = 0;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0.0f;  ///< sticks -1..1 (+x right, +y down), triggers 0..1
};

/// Face buttons by position, so layouts of every make map alike.
enum class GamepadButton : uint8_t {
  South, East, West, North,
  Back, Guide, Start,
  LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};

struct GamepadButtonEvent {
  int gamepad = 0;
  GamepadButton button = GamepadButton::South;
  bool down = true;
};

/// The device's lean toward the screen's right as its orientation sensor reads it, with the screen's
/// rotation taken in (LeanTowardScreenRight): what the player sees as right is right in portrait and
/// landscape alike.
struct TiltEvent {
  float rightDegrees = 0.0f;  ///< -90..90; positive: the screen's right edge is the lower
};

struct FocusEvent {
  bool gained = true;  ///< false = the window lost the keyboard focus
};

struct ResizeEvent {
  glm::ivec2 size{0};  ///< new drawable size, pixels
};

/// The user asked to close the window (or quit the app).
struct CloseEvent {};

/// The platform's way back: a browser's back button, a phone's back gesture.
struct BackEvent {};

using DeviceEvent = std::variant<KeyEvent, TextEvent, MouseMoveEvent, MouseButtonEvent, MouseWheelEvent, TouchEvent,
                                 GamepadConnectionEvent, GamepadAxisEvent, GamepadButtonEvent, TiltEvent,
                                 FocusEvent, ResizeEvent, CloseEvent, BackEvent>;

}  // namespace platform
