#pragma once
// The window's events as the engine's input: keys; the mouse as pointer 0 and every finger as a pointer
// of its own (the lowest id free when it touched, kept until it lifts; an eleventh finger is left out);
// the platform's back as a tap of "Cancel"; gamepads as "Horizontal", "Vertical" (up positive), "Submit"
// and "Cancel"; the mouse wheel's notches as taps of "ScrollUp" and "ScrollDown"; the device's tilt as
// "Tilt". A press on an ad overlay goes to the ads simulator (close or tap through) and the game never
// sees it, nor its release; other pointers go on meanwhile.
#include "engine/input/InputState.h"
#include "engine/kits/SimulatedAdsSdk.h"
#include "engine/input/DeviceEvents.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace platform::app {

class WindowInput {
public:
  struct Hooks {
    kits::SimulatedAdsSdk* ads = nullptr;                  ///< its overlays take presses first; null: none
    std::function<void(bool focused)> onFocusChanged{};     ///< the window gained (true) or lost the focus
    std::function<void(glm::ivec2 pixels)> onResized{};     ///< new drawable size
    std::function<void()> onClose{};                        ///< the user closed the window
  };

  /// Sticks closer to the centre than this (of full deflection) read as centred.
  static constexpr float kStickDeadZone = 0.2f;

  WindowInput(InputState& input, Hooks hooks) : input_(input), hooks_(std::move(hooks)) {}

  /// Feeds one event.
  void Handle(const DeviceEvent& event);

private:
  struct Pad {
    float stickX = 0, stickY = 0;  // +y down, as the stick reports it
    bool left = false, right = false, up = false, down = false;
    std::multiset<std::string> held;  // virtual buttons this pad holds down
  };

  void OnKey(const KeyEvent& e);
  void OnMouseMove(const MouseMoveEvent& e);
  void OnWheel(const MouseWheelEvent& e);
  void OnMouseButton(const MouseButtonEvent& e);
  void PointerDown(int pointer, glm::vec2 pixel);
  void PointerUp(int pointer, glm::vec2 pixel);
  /// The pointer id for a new finger; nullopt when every one is taken.
  std::optional<int> FreeFingerPointer() const;
  void OnTouch(const TouchEvent& e);
  void OnPadButton(const GamepadButtonEvent& e);
  void OnPadAxis(const GamepadAxisEvent& e);
  void OnPadConnection(const GamepadConnectionEvent& e);
  void OnTilt(const TiltEvent& e);
  void UpdateAxes();
  void SetAxis(const char* axis, float sum, float& last);
  void OnFocus(bool focused);

  InputState& input_;
  Hooks hooks_;
  std::set<Key> keysHeld_;
  struct PointerHold {
    bool held = false;
    bool onAd = false;  // the press landed on an ad: its release is the ad's too
  };
  std::array<PointerHold, kPointerCount> pointers_{};
  std::map<int64_t, int> fingers_;    // the device's finger id -> its pointer
  std::map<int, Pad> pads_;
  float horizontal_ = 0;              // the gamepads' last contribution to "Horizontal"
  float vertical_ = 0;                // and to "Vertical"
  std::optional<float> tilt_;         // the last value given to "Tilt"
};

}  // namespace platform::app
