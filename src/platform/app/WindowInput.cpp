/*
 * Translates window events into calls on the engine's input state, remembering what is held so
 * that presses and releases stay paired. Handle sends an event to its handler by type. Mouse and
 * touch meet in PointerDown and PointerUp, where ad overlays get the first look at a press.
 * Gamepad sticks and direction pads are kept per pad and summed by UpdateAxes. Losing the focus
 * releases everything held and resets that state.
 */
#include "platform/app/WindowInput.h"

#include "platform/app/AdOverlayView.h"

#include <algorithm>
#include <cmath>

namespace platform::app {
namespace {

// Merges several lambdas into one callable whose overloads std::visit chooses from by the event's
// type; visit does not compile if an alternative has no match.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Maps by distance from the start of a run: D is 3 after A in the window's keys, so it becomes the
// engine's A plus 3. Both enums must therefore list each run in the same order without gaps.
Key Offset(Key first, render::Key from, render::Key key) { return Key(int(first) + (int(key) - int(from))); }

// Two buttons share "Cancel", which is why a pad's held names are kept in a multiset. Null means
// the button has no use here.
const char* PadButtonName(render::GamepadButton button) {
  switch (button) {
    case render::GamepadButton::South: return "Submit";
    case render::GamepadButton::East:
    case render::GamepadButton::Start: return "Cancel";
    default: return nullptr;
  }
}

}  // namespace

Key EngineKey(render::Key key) {
  using R = render::Key;
  if (key >= R::A && key <= R::Z) return Offset(Key::A, R::A, key);
  if (key >= R::Digit0 && key <= R::Digit9) return Offset(Key::Num0, R::Digit0, key);
  if (key >= R::F1 && key <= R::F12) return Offset(Key::F1, R::F1, key);
  switch (key) {
    case R::Left: return Key::Left;
    case R::Right: return Key::Right;
    case R::Up: return Key::Up;
    case R::Down: return Key::Down;
    case R::Enter: return Key::Enter;
    case R::Space: return Key::Space;
    case R::Escape: return Key::Escape;
    case R::Backspace: return Key::Backspace;
    case R::Tab: return Key::Tab;
    case R::LeftShift: return Key::LeftShift;
    case R::RightShift: return Key::RightShift;
    case R::LeftControl: return Key::LeftControl;
    case R::RightControl: return Key::RightControl;
    default: return Key::Unknown;
  }
}

void WindowInput::Handle(const render::InputEvent& event, glm::ivec2 viewport) {
  std::visit(Overloaded{
                 [&](const render::KeyEvent& e) { OnKey(e); },
                 [&](const render::MouseMoveEvent& e) { OnMouseMove(e); },
                 [&](const render::MouseButtonEvent& e) { OnMouseButton(e, viewport); },
                 [&](const render::MouseWheelEvent&) {},
                 [&](const render::TouchEvent& e) { OnTouch(e, viewport); },
                 [&](const render::GamepadConnectionEvent& e) { OnPadConnection(e); },
                 [&](const render::GamepadAxisEvent& e) { OnPadAxis(e); },
                 [&](const render::GamepadButtonEvent& e) { OnPadButton(e); },
                 [&](const render::FocusEvent& e) { OnFocus(e.gained); },
                 [&](const render::ResizeEvent& e) {
                   if (hooks_.onResized) hooks_.onResized(e.size);
                 },
                 [&](const render::CloseEvent&) {
                   if (hooks_.onClose) hooks_.onClose();
                 },
             },
             event);
}

void WindowInput::OnKey(const render::KeyEvent& e) {
  const Key key = EngineKey(e.key);
  if (key == Key::Unknown || e.repeat) return;
  // The insert succeeds only for a key not yet held, and the erase below only for one that is. A
  // release arriving after a focus loss already let the key go is thus dropped.
  if (e.down && keysHeld_.insert(key).second) input_.PressKey(key);
  if (!e.down && keysHeld_.erase(key)) input_.ReleaseKey(key);
}

// A finger that holds the pointer owns it: a mouse on the same machine neither moves nor lets go of it.
void WindowInput::OnMouseMove(const render::MouseMoveEvent& e) {
  if (!finger_) input_.MovePointer(e.position);
}

void WindowInput::OnMouseButton(const render::MouseButtonEvent& e, glm::ivec2 viewport) {
  if (e.button != render::MouseButton::Left || finger_) return;
  e.down ? PointerDown(e.position, viewport) : PointerUp(e.position);
}

void WindowInput::PointerDown(glm::vec2 pixel, glm::ivec2 viewport) {
  // One press at a time: a second one is ignored while the game or an ad still has the first.
  if (pointerHeld_ || pressOnAd_) return;
  if (hooks_.ads) {
    const AdTap tap = HitAdOverlays(hooks_.ads->Overlays(), pixel, viewport);
    if (tap == AdTap::Close) hooks_.ads->TapClose();
    if (tap == AdTap::Through) hooks_.ads->TapThrough(int(pixel.x), int(pixel.y));
    // Any hit on an overlay marks the press as the ad's, even one that neither closes nor taps
    // through, so the game gets no press and PointerUp swallows the release.
    if (tap != AdTap::Missed) {
      pressOnAd_ = true;
      return;
    }
  }
  // The pointer moves before it presses, so that the press counts at this event's position and not
  // where the pointer was last.
  input_.MovePointer(pixel);
  input_.PressPointer();
  pointerHeld_ = true;
}

void WindowInput::PointerUp(glm::vec2 pixel) {
  if (pressOnAd_) {
    pressOnAd_ = false;
    return;
  }
  // A release whose press was never passed on, or was already let go on a focus loss, ends here.
  if (!pointerHeld_) return;
  input_.MovePointer(pixel);
  input_.ReleasePointer();
  pointerHeld_ = false;
}

void WindowInput::OnTouch(const render::TouchEvent& e, glm::ivec2 viewport) {
  switch (e.phase) {
    case render::TouchPhase::Down:
      if (finger_ || pointerHeld_ || pressOnAd_) return;  // the first finger, or the mouse, holds it
      // Set before PointerDown, so the finger owns the pointer even when its press lands on an ad,
      // and the mouse stays shut out until it lifts.
      finger_ = e.finger;
      PointerDown(e.position, viewport);
      break;
    case render::TouchPhase::Move:
      // An empty finger_ equals no finger, so moves of other fingers, or after a focus loss, are
      // ignored.
      if (finger_ == e.finger && !pressOnAd_) input_.MovePointer(e.position);
      break;
    case render::TouchPhase::Up:
      if (finger_ != e.finger) return;
      finger_.reset();
      PointerUp(e.position);
      break;
  }
}

void WindowInput::OnPadButton(const render::GamepadButtonEvent& e) {
  Pad& pad = pads_[e.gamepad];
  using B = render::GamepadButton;
  // Direction pad buttons feed the axes, not named buttons, so they only set a flag that
  // UpdateAxes reads.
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
    // Erasing by iterator removes one entry only. With East and Start both down, "Cancel" is held
    // twice; erasing by name on the first release would drop both and lose the second one.
    pad.held.erase(it);
    input_.ReleaseButton(name);
  }
}

void WindowInput::OnPadAxis(const render::GamepadAxisEvent& e) {
  if (e.axis != render::GamepadAxis::LeftX && e.axis != render::GamepadAxis::LeftY) return;
  Pad& pad = pads_[e.gamepad];
  (e.axis == render::GamepadAxis::LeftX ? pad.stickX : pad.stickY) = std::abs(e.value) < kStickDeadZone ? 0.0f : e.value;
  UpdateAxes();
}

void WindowInput::OnPadConnection(const render::GamepadConnectionEvent& e) {
  // Connecting needs no work, since a pad's state is created by its first button or stick event.
  if (e.connected) return;
  auto found = pads_.find(e.gamepad);
  if (found == pads_.end()) return;
  for (const std::string& name : found->second.held) input_.ReleaseButton(name);
  // The pad must be gone before the axes are summed again, or its last stick position would keep
  // steering.
  pads_.erase(found);
  UpdateAxes();
}

void WindowInput::UpdateAxes() {
  float horizontal = 0, vertical = 0;
  for (const auto& [id, pad] : pads_) {
    horizontal += pad.stickX + float(pad.right) - float(pad.left);
    // The stick reports down as positive and "Vertical" counts up as positive, hence the minus
    // sign.
    vertical += -pad.stickY + float(pad.up) - float(pad.down);
  }
  SetAxis("Horizontal", horizontal, horizontal_);
  SetAxis("Vertical", vertical, vertical_);
}

// Clamps after summing: a stick at 0.6 plus direction pad right gives 1.6, sent as 1, and two pads
// pushed opposite ways cancel out. The comparison uses the clamped value, so a drop from 1.6 to
// 1.3 sends nothing.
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
    // Runs after the pads are reset, so the axes return to 0 along with the buttons.
    UpdateAxes();
  }
  // Called last, so on a focus loss the hook runs with the held input already released.
  if (hooks_.onFocusChanged) hooks_.onFocusChanged(focused);
}

}  // namespace platform::app
