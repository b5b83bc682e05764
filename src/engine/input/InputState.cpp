/*
 * Collects input events from devices, scripts and replays in a queue and turns them into the state
 * game code reads during a frame. The source calls only append to queued_; buttons, keys and
 * pointers change when BeginFrame runs. It clears the last frame's down and up marks, then shows
 * each event to the observer and either gives it to the owner or applies it. A key event changes
 * the key's own state and also the buttons bound to that key, which count how many sources hold
 * them. Claims let the first reader of a press keep it from later readers that check.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace platform {

InputState::InputState() {
  // The negative key comes first. Each call adds another pair to the axis, so the arrows and the
  // letters work side by side.
  BindAxisKeys("Horizontal", Key::Left, Key::Right);
  BindAxisKeys("Horizontal", Key::A, Key::D);
  BindAxisKeys("Vertical", Key::Down, Key::Up);
  BindAxisKeys("Vertical", Key::S, Key::W);
  BindKey(Key::Enter, "Submit");
  BindKey(Key::Space, "Submit");
  BindKey(Key::Escape, "Cancel");
}

void InputState::Queue(InputEventKind kind, std::string_view name, float value, Key key, Vec2 position, int pointer) {
  // The name is copied because the event outlives the caller's view: it is read only at the next
  // BeginFrame.
  Feed({kind, std::string(name), value, key, position, pointer});
}

void InputState::Feed(InputEvent event) { queued_.push_back(std::move(event)); }

void InputState::PressButton(std::string_view button) { Queue(InputEventKind::ButtonPress, button); }
void InputState::ReleaseButton(std::string_view button) { Queue(InputEventKind::ButtonRelease, button); }
void InputState::SetAxis(std::string_view axis, float value) { Queue(InputEventKind::Axis, axis, value); }
void InputState::PressKey(Key key) { Queue(InputEventKind::KeyPress, {}, 0, key); }
void InputState::ReleaseKey(Key key) { Queue(InputEventKind::KeyRelease, {}, 0, key); }
void InputState::MovePointer(Vec2 pixels, int pointer) {
  Queue(InputEventKind::PointerMove, {}, 0, Key::Unknown, pixels, pointer);
}
// A press carries no position. It happens where the pointer's last move put it, so a source queues
// the move before the press.
void InputState::PressPointer(int pointer) { Queue(InputEventKind::PointerPress, {}, 0, Key::Unknown, {}, pointer); }
void InputState::ReleasePointer(int pointer) { Queue(InputEventKind::PointerRelease, {}, 0, Key::Unknown, {}, pointer); }
void InputState::TypeText(std::string_view text) {
  if (!text.empty()) Queue(InputEventKind::Text, text.substr(0, kMaxTypedBytes));
}

// Bindings add up and do not replace each other: one key may drive several buttons, and several
// keys one button.
void InputState::BindKey(Key key, std::string button) { keyButtons_.emplace(key, std::move(button)); }
void InputState::BindAxisKeys(std::string axis, Key negative, Key positive) {
  axisKeys_.push_back({std::move(axis), negative, positive});
}

bool InputState::HasButton(std::string_view button) const {
  if (button == kScrollUpButton || button == kScrollDownButton) return true;
  return std::any_of(keyButtons_.begin(), keyButtons_.end(), [&](const auto& binding) { return binding.second == button; });
}

bool InputState::HasAxis(std::string_view axis) const {
  return axis == kTiltAxis || std::any_of(axisKeys_.begin(), axisKeys_.end(), [&](const AxisKeys& keys) { return keys.axis == axis; });
}

// Only the first source makes the button go down. With Enter and then Space on "Submit", `sources`
// goes 1, 2; letting go of Enter leaves 1 and the button held, and only letting go of Space sets
// `up`.
void InputState::Press(State& s) {
  if (++s.sources == 1 && !s.held) {
    s.held = true;
    s.down = true;
  }
}

void InputState::Release(State& s) {
  // A release without a counted press, for example one whose press the owner took, must not drive
  // the count below zero or show as `up`.
  if (s.sources == 0) return;
  if (--s.sources == 0) {
    s.held = false;
    s.up = true;
  }
}

void InputState::Apply(const InputEvent& e) {
  const bool pointerEvent = e.kind == InputEventKind::PointerMove || e.kind == InputEventKind::PointerPress ||
                            e.kind == InputEventKind::PointerRelease;
  // The id indexes pointers_ below, so it has to be checked first.
  if (pointerEvent && !ValidPointer(e.pointer)) return;
  switch (e.kind) {
    case InputEventKind::ButtonPress: Press(buttons_[e.name]); break;
    case InputEventKind::ButtonRelease: Release(buttons_[e.name]); break;
    case InputEventKind::Axis: axes_[e.name] = std::clamp(e.value, -1.0f, 1.0f); break;
    case InputEventKind::KeyPress:
      keyboardLikely_ = true;
      // A repeat counted as a press would raise `sources` with no release to match, and the bound
      // buttons would stay held.
      if (keys_[size_t(e.key)].held) break;  // key repeat
      if (e.key == Key::Backspace) typed_ += kTypedBackspace;
      Press(keys_[size_t(e.key)]);
      for (auto [it, end] = keyButtons_.equal_range(e.key); it != end; ++it) Press(buttons_[it->second]);
      break;
    case InputEventKind::KeyRelease:
      // The key's press may have gone to the owner. If Space holds "Submit" and Enter was pressed
      // while owned, releasing Enter must not take away the one source that Space counted.
      if (!keys_[size_t(e.key)].held) break;
      Release(keys_[size_t(e.key)]);
      for (auto [it, end] = keyButtons_.equal_range(e.key); it != end; ++it) Release(buttons_[it->second]);
      break;
    case InputEventKind::PointerMove: pointers_[size_t(e.pointer)].position = e.position; break;
    case InputEventKind::PointerPress: Press(pointers_[size_t(e.pointer)].state); break;
    case InputEventKind::PointerRelease: Release(pointers_[size_t(e.pointer)].state); break;
    case InputEventKind::Text: typed_ += e.name; break;
  }
}

void InputState::BeginFrame() {
  for (auto& [name, s] : buttons_) s.down = s.up = false;
  for (State& s : keys_) s.down = s.up = false;
  for (PointerState& p : pointers_) p.state.down = p.state.up = false;
  typed_.clear();
  claimed_.clear();
  // Asked once for the whole batch, so an owner that lets go during one of its callbacks still
  // takes the remaining presses of this frame.
  const bool owned = owner_ && owner_->OwnsInput();
  // Goes before the queued events so that newer values win: a stick held back at 0.8 with a 0 in
  // the queue ends at 0.
  if (!owned) {
    for (auto& [name, value] : heldBackAxes_) axes_[name] = value;
    heldBackAxes_.clear();
  }
  std::vector<InputEvent> events;
  // Events fed from an observer or owner callback land in the emptied queue and wait for the next
  // frame, without disturbing this loop.
  events.swap(queued_);
  for (const InputEvent& e : events) {
    if (observer_) observer_->OnInputApplied(e);
    if (!owned || !TakenByOwner(e)) Apply(e);
  }
}

bool InputState::TakenByOwner(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::ButtonPress: owner_->OnOwnedPress(e.name); return true;
    case InputEventKind::KeyPress:
      keyboardLikely_ = true;
      // The key was already down before the owner took over, so this is no new press to report.
      if (keys_[size_t(e.key)].held) return true;  // key repeat
      for (auto [it, end] = keyButtons_.equal_range(e.key); it != end; ++it) owner_->OnOwnedPress(it->second);
      return true;
    // Pointer moves are not taken and apply in order, so the position is already that of the
    // latest move before this press.
    case InputEventKind::PointerPress: owner_->OnOwnedPointerPress(pointerPosition(e.pointer)); return true;
    case InputEventKind::Axis: heldBackAxes_[e.name] = std::clamp(e.value, -1.0f, 1.0f); return true;
    default: return false;
  }
}

bool InputState::AxisKeyPushed(std::string_view axis) const {
  return std::any_of(axisKeys_.begin(), axisKeys_.end(), [&](const AxisKeys& keys) {
    return keys.axis == axis && (KeyPushed(keys.negative) || KeyPushed(keys.positive));
  });
}

bool InputState::ButtonDown(std::string_view button) const {
  // A lookup that does not insert: a name never pressed simply reads as not down.
  auto found = buttons_.find(button);
  return found != buttons_.end() && found->second.down;
}

bool InputState::Button(std::string_view button) const {
  auto found = buttons_.find(button);
  return found != buttons_.end() && found->second.held;
}

bool InputState::ButtonUp(std::string_view button) const {
  auto found = buttons_.find(button);
  return found != buttons_.end() && found->second.up;
}

float InputState::Axis(std::string_view axis) const {
  float value = 0;
  if (auto found = axes_.find(axis); found != axes_.end()) value = found->second;
  for (const AxisKeys& keys : axisKeys_) {
    if (keys.axis != axis) continue;
    if (KeyPushed(keys.negative)) value -= 1;
    if (KeyPushed(keys.positive)) value += 1;
  }
  // Device and keys are summed, then limited: a stick at 0.3 with D held makes 1.3 and reads 1,
  // Left with A makes -2 and reads -1, and Left with Right cancels to 0.
  return std::clamp(value, -1.0f, 1.0f);
}

bool InputState::AxisPushed(std::string_view axis, bool positive) const {
  constexpr float kHalfWay = 0.5f;
  // Flipping the sign lets one comparison serve both sides: a stick at -0.6 counts as 0.6 for the
  // negative side and -0.6 for the positive. The sides are judged apart, so opposite keys do not
  // cancel as they do in Axis.
  if (auto found = axes_.find(axis); found != axes_.end() && (positive ? found->second : -found->second) >= kHalfWay) {
    return true;
  }
  return std::any_of(axisKeys_.begin(), axisKeys_.end(), [&](const AxisKeys& keys) {
    return keys.axis == axis && KeyPushed(positive ? keys.positive : keys.negative);
  });
}

void InputState::Claim(std::string_view name) {
  if (!Claimed(name)) claimed_.emplace_back(name);
}

// The first caller in a frame gets the press, so the order of callers decides who handles it.
// ButtonDown and Button ignore claims and still report it.
bool InputState::TakeButtonDown(std::string_view button) {
  if (!ButtonDown(button) || Claimed(button)) return false;
  Claim(button);
  return true;
}

bool InputState::Claimed(std::string_view name) const {
  return std::find(claimed_.begin(), claimed_.end(), name) != claimed_.end();
}

}  // namespace platform
