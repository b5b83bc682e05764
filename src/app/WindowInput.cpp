#include "app/WindowInput.h"

#include "tools/script/AdOverlayView.h"

#include <algorithm>
#include <cmath>

namespace platform::app {

using namespace script;
namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

const char* PadButtonName(GamepadButton button) {
  switch (button) {
    case GamepadButton::South: return "Submit";
    case GamepadButton::East:
    case GamepadButton::Start: return "Cancel";
    default: return nullptr;
  }
}

}  // namespace

void WindowInput::Handle(const DeviceEvent& event, glm::ivec2 viewport) {
  std::visit(Overloaded{
                 [&](const KeyEvent& e) { OnKey(e); },
                 [&](const TextEvent& e) { input_.TypeText(e.text); },
                 [&](const MouseMoveEvent& e) { OnMouseMove(e); },
                 [&](const MouseButtonEvent& e) { OnMouseButton(e, viewport); },
                 [&](const MouseWheelEvent& e) { OnWheel(e); },
                 [&](const TouchEvent& e) { OnTouch(e, viewport); },
                 [&](const GamepadConnectionEvent& e) { OnPadConnection(e); },
                 [&](const GamepadAxisEvent& e) { OnPadAxis(e); },
                 [&](const GamepadButtonEvent& e) { OnPadButton(e); },
                 [&](const FocusEvent& e) { OnFocus(e.gained); },
                 [&](const ResizeEvent& e) {
                   if (hooks_.onResized) hooks_.onResized(e.size);
                 },
                 [&](const CloseEvent&) {
                   if (hooks_.onClose) hooks_.onClose();
                 },
             },
             event);
}

void WindowInput::OnKey(const KeyEvent& e) {
  const Key key = e.key;
  if (key == Key::Unknown || e.repeat) return;
  if (e.down && keysHeld_.insert(key).second) input_.PressKey(key);
  if (!e.down && keysHeld_.erase(key)) input_.ReleaseKey(key);
}

// A finger that holds the pointer owns it: a mouse on the same machine neither moves nor lets go of it.
void WindowInput::OnMouseMove(const MouseMoveEvent& e) {
  if (!finger_) input_.MovePointer(e.position);
}

void WindowInput::OnWheel(const MouseWheelEvent& e) {
  if (e.delta.y == 0) return;
  const char* button = e.delta.y > 0 ? kScrollUpButton : kScrollDownButton;
  input_.PressButton(button);
  input_.ReleaseButton(button);
}

void WindowInput::OnMouseButton(const MouseButtonEvent& e, glm::ivec2 viewport) {
  if (e.button != MouseButton::Left || finger_) return;
  e.down ? PointerDown(e.position, viewport) : PointerUp(e.position);
}

void WindowInput::PointerDown(glm::vec2 pixel, glm::ivec2 viewport) {
  if (pointerHeld_ || pressOnAd_) return;
  if (hooks_.ads) {
    const AdTap tap = HitAdOverlays(hooks_.ads->Overlays(), pixel, viewport);
    if (tap == AdTap::Close) hooks_.ads->TapClose();
    if (tap == AdTap::Through) hooks_.ads->TapThrough(int(pixel.x), int(pixel.y));
    if (tap != AdTap::Missed) {
      pressOnAd_ = true;
      return;
    }
  }
  input_.MovePointer(pixel);
  input_.PressPointer();
  pointerHeld_ = true;
}

void WindowInput::PointerUp(glm::vec2 pixel) {
  if (pressOnAd_) {
    pressOnAd_ = false;
    return;
  }
  if (!pointerHeld_) return;
  input_.MovePointer(pixel);
  input_.ReleasePointer();
  pointerHeld_ = false;
}

void WindowInput::OnTouch(const TouchEvent& e, glm::ivec2 viewport) {
  switch (e.phase) {
    case TouchPhase::Down:
      if (finger_ || pointerHeld_ || pressOnAd_) return;  // the first finger, or the mouse, holds it
      finger_ = e.finger;
      PointerDown(e.position, viewport);
      break;
    case TouchPhase::Move:
      if (finger_ == e.finger && !pressOnAd_) input_.MovePointer(e.position);
      break;
    case TouchPhase::Up:
      if (finger_ != e.finger) return;
      finger_.reset();
      PointerUp(e.position);
      break;
  }
}

void WindowInput::OnPadButton(const GamepadButtonEvent& e) {
  Pad& pad = pads_[e.gamepad];
  using B = GamepadButton;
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
    pad.held.erase(it);
    input_.ReleaseButton(name);
  }
}

void WindowInput::OnPadAxis(const GamepadAxisEvent& e) {
  if (e.axis != GamepadAxis::LeftX && e.axis != GamepadAxis::LeftY) return;
  Pad& pad = pads_[e.gamepad];
  (e.axis == GamepadAxis::LeftX ? pad.stickX : pad.stickY) = std::abs(e.value) < kStickDeadZone ? 0.0f : e.value;
  UpdateAxes();
}

void WindowInput::OnPadConnection(const GamepadConnectionEvent& e) {
  if (e.connected) return;
  auto found = pads_.find(e.gamepad);
  if (found == pads_.end()) return;
  for (const std::string& name : found->second.held) input_.ReleaseButton(name);
  pads_.erase(found);
  UpdateAxes();
}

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
  if (value == last) return;
  last = value;
  input_.SetAxis(axis, value);
}

void WindowInput::OnFocus(bool focused) {
  if (!focused) {
    // The window will not hear the releases of what is held now: let go of it, so nothing sticks.
    for (Key key : keysHeld_) input_.ReleaseKey(key);
    keysHeld_.clear();
    if (pointerHeld_) input_.ReleasePointer();
    pointerHeld_ = pressOnAd_ = false;
    finger_.reset();
    for (auto& [id, pad] : pads_) {
      for (const std::string& name : pad.held) input_.ReleaseButton(name);
      pad = {};
    }
    UpdateAxes();
  }
  if (hooks_.onFocusChanged) hooks_.onFocusChanged(focused);
}

}  // namespace platform::app
