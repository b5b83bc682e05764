/*
 * Turns device events into the engine's input: keys, named buttons, axes and numbered pointers.
 * Handle sends each event to its handler, which remembers what is held, so a repeated press or an
 * unmatched release changes nothing. The mouse and fingers share one pointer path, where ad
 * overlays get the first look at a tap. The pads are summed into two shared axes, and losing focus
 * lets go of everything held.
 */
#include "app/WindowInput.h"

#include "tools/script/AdOverlayView.h"

#include <algorithm>
#include <cmath>

namespace platform::app {

using namespace script;
namespace {

// Merges several lambdas into one callable with an overload per event type. An event type without
// a matching lambda fails to compile instead of being dropped.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// East and Start share one name. Null means the button has no action here, and OnPadButton ignores
// it.
const char* PadButtonName(GamepadButton button) {
  switch (button) {
    case GamepadButton::South: return "Submit";
    case GamepadButton::East:
    case GamepadButton::Start: return "Cancel";
    default: return nullptr;
  }
}

}  // namespace

void WindowInput::Handle(const DeviceEvent& event) {
  std::visit(Overloaded{
                 [&](const KeyEvent& e) { OnKey(e); },
                 [&](const TextEvent& e) { input_.TypeText(e.text); },
                 [&](const MouseMoveEvent& e) { OnMouseMove(e); },
                 [&](const MouseButtonEvent& e) { OnMouseButton(e); },
                 [&](const MouseWheelEvent& e) { OnWheel(e); },
                 [&](const TouchEvent& e) { OnTouch(e); },
                 [&](const GamepadConnectionEvent& e) { OnPadConnection(e); },
                 [&](const GamepadAxisEvent& e) { OnPadAxis(e); },
                 [&](const GamepadButtonEvent& e) { OnPadButton(e); },
                 [&](const TiltEvent& e) { OnTilt(e); },
                 [&](const FocusEvent& e) { OnFocus(e.gained); },
                 [&](const ResizeEvent& e) {
                   if (hooks_.onResized) hooks_.onResized(e.size);
                 },
                 [&](const CloseEvent&) {
                   if (hooks_.onClose) hooks_.onClose();
                 },
                 [&](const BackEvent&) {
                   // As Escape would, without counting as a keyboard.
                   input_.PressButton(kCancelButton);
                   // The event has no matching release, so both halves are sent at once and
                   // nothing stays held.
                   input_.ReleaseButton(kCancelButton);
                 },
             },
             event);
}

void WindowInput::OnKey(const KeyEvent& e) {
  const Key key = e.key;
  if (key == Key::Unknown || e.repeat) return;
  // The set lets through one press per hold and one release per press. A release that arrives
  // after OnFocus emptied the set is ignored.
  if (e.down && keysHeld_.insert(key).second) input_.PressKey(key);
  if (!e.down && keysHeld_.erase(key)) input_.ReleaseKey(key);
}

void WindowInput::OnMouseMove(const MouseMoveEvent& e) { input_.MovePointer(e.position, kMousePointer); }

void WindowInput::OnWheel(const MouseWheelEvent& e) {
  // A purely horizontal scroll does nothing; otherwise the sign of y alone picks the button,
  // whatever the distance.
  if (e.delta.y == 0) return;
  const char* button = e.delta.y > 0 ? kScrollUpButton : kScrollDownButton;
  input_.PressButton(button);
  input_.ReleaseButton(button);
}

void WindowInput::OnMouseButton(const MouseButtonEvent& e) {
  if (e.button != MouseButton::Left) return;
  e.down ? PointerDown(kMousePointer, e.position) : PointerUp(kMousePointer, e.position);
}

void WindowInput::PointerDown(int pointer, glm::vec2 pixel) {
  PointerHold& hold = pointers_[size_t(pointer)];
  // A second press of a pointer that is already down is ignored, whether the first went to the
  // game or to an ad.
  if (hold.held || hold.onAd) return;
  // A full-screen ad takes its taps through the input step (AdInputOwner), where recordings see them.
  if (hooks_.ads && !hooks_.ads->Overlays().card) {
    // With no card up, the overlays are tested before the game sees the tap; one that hits them is
    // never pressed in the game.
    const AdTap tap = HitAdOverlays(hooks_.ads->Overlays(), pixel);
    if (tap == AdTap::Close) hooks_.ads->TapClose();
    if (tap == AdTap::Through) hooks_.ads->TapThrough(int(pixel.x), int(pixel.y));
    if (tap != AdTap::Missed) {
      // Remembered until the release, so PointerUp swallows that too and the game gets no release
      // without a press.
      hold.onAd = true;
      return;
    }
  }
  // Moved first, so the press lands at the new place and not where this pointer last was.
  input_.MovePointer(pixel, pointer);
  input_.PressPointer(pointer);
  hold.held = true;
}

void WindowInput::PointerUp(int pointer, glm::vec2 pixel) {
  PointerHold& hold = pointers_[size_t(pointer)];
  if (hold.onAd) {
    hold.onAd = false;
    return;
  }
  // Nothing is held when the press was never taken, or when focus was lost in between.
  if (!hold.held) return;
  input_.MovePointer(pixel, pointer);
  input_.ReleasePointer(pointer);
  hold.held = false;
}

std::optional<int> WindowInput::FreeFingerPointer() const {
  // Finger pointers start after the mouse's, so a touch never shares its state. The lowest free
  // number is reused once its finger lifts.
  for (int pointer = kMousePointer + 1; pointer < kPointerCount; ++pointer) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == pointer; });
    if (!taken) return pointer;
  }
  return std::nullopt;
}

void WindowInput::OnTouch(const TouchEvent& e) {
  auto found = fingers_.find(e.finger);
  switch (e.phase) {
    case TouchPhase::Down: {
      if (found != fingers_.end()) return;
      const std::optional<int> pointer = FreeFingerPointer();
      // With every pointer taken, the finger is not stored, so its later moves and its lift are
      // ignored as well.
      if (!pointer) return;
      fingers_.emplace(e.finger, *pointer);
      PointerDown(*pointer, e.position);
      break;
    }
    case TouchPhase::Move:
      // A finger that went down on an ad does not move the game's pointer.
      if (found != fingers_.end() && !pointers_[size_t(found->second)].onAd) input_.MovePointer(e.position, found->second);
      break;
    case TouchPhase::Up:
      if (found == fingers_.end()) return;
      PointerUp(found->second, e.position);
      // Erased last, since PointerUp still needs the pointer number stored here.
      fingers_.erase(found);
      break;
  }
}

void WindowInput::OnPadButton(const GamepadButtonEvent& e) {
  Pad& pad = pads_[e.gamepad];
  using B = GamepadButton;
  // The four directions are kept as held flags and feed the axes; other buttons go by name.
  bool* dpad = e.button == B::DpadLeft    ? &pad.left
               : e.button == B::DpadRight ? &pad.right
               : e.button == B::DpadUp    ? &pad.up
               : e.button == B::DpadDown  ? &pad.down
                                          : nullptr;
  if (dpad) {
    *dpad = e.down;
    UpdateAxes();
    return;
  }
  const char* name = PadButtonName(e.button);
  if (!name) return;
  if (e.down) {
    pad.held.insert(name);
    input_.PressButton(name);
  } else if (auto it = pad.held.find(name); it != pad.held.end()) {
    // A release is passed on only for a name still held, so one arriving after a focus loss sends
    // nothing.
    pad.held.erase(it);
    input_.ReleaseButton(name);
  }
}

void WindowInput::OnPadAxis(const GamepadAxisEvent& e) {
  if (e.axis != GamepadAxis::LeftX && e.axis != GamepadAxis::LeftY) return;
  // The pad's entry is created by its first event. Deflections below the dead zone count as 0;
  // larger ones pass unscaled, so the value jumps from 0 to the threshold.
  Pad& pad = pads_[e.gamepad];
  (e.axis == GamepadAxis::LeftX ? pad.stickX : pad.stickY) = std::abs(e.value) < kStickDeadZone ? 0.0f : e.value;
  UpdateAxes();
}

void WindowInput::OnPadConnection(const GamepadConnectionEvent& e) {
  // A new pad needs no setup here; only a disconnect has state to undo.
  if (e.connected) return;
  auto found = pads_.find(e.gamepad);
  if (found == pads_.end()) return;
  // Released before the entry goes, because the names held are known only there. The axes are then
  // summed again without this pad.
  for (const std::string& name : found->second.held) input_.ReleaseButton(name);
  pads_.erase(found);
  UpdateAxes();
}

// A resting phone's sensor jitters by hundredths of a degree: in quarter degrees, a replay records a
// change only when the player moves the phone.
void WindowInput::OnTilt(const TiltEvent& e) {
  constexpr float kStepsPerDegree = 4;
  constexpr float kQuarterTurn = 90;
  // For example, 10.1 degrees becomes 40.4 steps, rounds to 40 and gives 10 degrees, an axis value
  // of about 0.11. Anything past 90 degrees gives 1.
  const float degrees = std::round(std::clamp(e.rightDegrees, -kQuarterTurn, kQuarterTurn) * kStepsPerDegree) / kStepsPerDegree;
  const float value = degrees / kQuarterTurn;
  // Exact comparison works because both values come from the same rounded steps.
  if (tilt_ == value) return;
  tilt_ = value;
  input_.SetAxis(kTiltAxis, value);
}

// Sums all pads, stick and directions together: a stick at 0.6 with right held makes 1.6, which
// SetAxis clamps to 1. Left and right held together cancel out. The stick's y is negated to agree
// with the up direction, which counts as positive.
void WindowInput::UpdateAxes() {
  float horizontal = 0, vertical = 0;
  for (const auto& [id, pad] : pads_) {
    horizontal += pad.stickX + float(pad.right) - float(pad.left);
    vertical += -pad.stickY + float(pad.up) - float(pad.down);
  }
  SetAxis("Horizontal", horizontal, horizontal_);
  SetAxis("Vertical", vertical, vertical_);
}

void WindowInput::SetAxis(const char* axis, float sum, float& last) {
  const float value = std::clamp(sum, -1.0f, 1.0f);
  // The clamped value is compared, so a sum moving from 1.2 to 1.6 sends nothing.
  if (value == last) return;
  last = value;
  input_.SetAxis(axis, value);
}

void WindowInput::OnFocus(bool focused) {
  if (!focused) {
    // The window will not hear the releases of what is held now: let go of it, so nothing sticks.
    for (Key key : keysHeld_) input_.ReleaseKey(key);
    keysHeld_.clear();
    for (int pointer = 0; pointer < kPointerCount; ++pointer) {
      if (pointers_[size_t(pointer)].held) input_.ReleasePointer(pointer);
      // Also clears a hold on an ad, so the next press of this pointer is not taken for a repeat.
      pointers_[size_t(pointer)] = {};
    }
    fingers_.clear();
    for (auto& [id, pad] : pads_) {
      for (const std::string& name : pad.held) input_.ReleaseButton(name);
      pad = {};
    }
    // With every pad reset, the sums are 0 and both axes return to rest.
    UpdateAxes();
  }
  // Called after the releases, so the hook finds the input already let go.
  if (hooks_.onFocusChanged) hooks_.onFocusChanged(focused);
}

}  // namespace platform::app
