#pragma once
// Virtual buttons and axes by name, keys, and the pointers, as game code reads them during a frame.
// Each pointer is its own: the mouse is pointer 0, every finger on a touch screen another, so one
// finger resting on the screen neither holds nor moves the others.
// Devices and input scripts feed events at any time; they take effect at the next frame's input
// step, so every source looks the same to game code. An observer hears each event as the input step
// applies it (a recorder); a replay feeds the recorded events back in the same order.
#include "engine/base/Math.h"
#include "engine/base/Platform.h"
#include "engine/input/InputOwner.h"
#include "engine/input/Keys.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class InputEventKind {
  ButtonPress,
  ButtonRelease,
  Axis,
  KeyPress,
  KeyRelease,
  PointerMove,
  PointerPress,
  PointerRelease,
  Text
};

/// The mouse's pointer; fingers take the ids after it.
inline constexpr int kMousePointer = 0;
/// How many pointers there are: the mouse and ten fingers.
inline constexpr int kPointerCount = 11;

/// One event from a source, as the next input step applies it.
struct InputEvent {
  InputEventKind kind = InputEventKind::ButtonPress;
  std::string name;  ///< the button or axis; Text: the typed characters (UTF-8)
  float value = 0;   ///< the axis value, -1 to 1
  Key key = Key::Unknown;
  Vec2 position{};  ///< the pointer, window pixels from the top-left
  int pointer = kMousePointer;  ///< which pointer a pointer event is of, 0 to kPointerCount - 1
};

/// Hears every event at the input step that applies it.
class InputObserver {
public:
  virtual ~InputObserver() = default;
  virtual void OnInputApplied(const InputEvent& event) = 0;
};

/// The way back: Escape, a gamepad's B, the platform's back.
inline constexpr const char* kCancelButton = "Cancel";
/// A press of Backspace (or a phone keyboard's delete) in the typed text.
inline constexpr char kTypedBackspace = '\b';
/// The most bytes one text event carries; a longer paste is cut there.
inline constexpr size_t kMaxTypedBytes = 64;

/// The buttons a mouse wheel's notch taps (press and release in one frame).
inline constexpr const char* kScrollUpButton = "ScrollUp";
inline constexpr const char* kScrollDownButton = "ScrollDown";
/// The axis the device's tilt sensor drives: its lean toward the screen's right as a part of a quarter
/// turn (0.5 = 45 degrees, right edge down). Only devices with the sensor report it.
inline constexpr const char* kTiltAxis = "Tilt";

class InputState {
public:
  /// Installs the standard bindings: arrows and A / D drive "Horizontal", arrows and W / S "Vertical"
  /// (up positive), Enter and Space are "Submit", Escape is "Cancel".
  InputState();

  // Sources ------------------------------------------------------------------------------------
  void PressButton(std::string_view button);
  void ReleaseButton(std::string_view button);
  /// Sets a device's contribution to an axis (a stick); keys bound to the axis add to it.
  void SetAxis(std::string_view axis, float value);
  void PressKey(Key key);
  void ReleaseKey(Key key);
  /// A pointer (the mouse, or a finger by its id) in window pixels, origin top-left. An event of an id
  /// outside 0 to kPointerCount - 1 is dropped.
  void MovePointer(Vec2 pixels, int pointer = kMousePointer);
  void PressPointer(int pointer = kMousePointer);
  void ReleasePointer(int pointer = kMousePointer);
  /// Characters the keyboard typed (UTF-8, at most kMaxTypedBytes at once), as the desktop's or the
  /// browser's text events give them: layout, shift and dead keys already applied.
  void TypeText(std::string_view text);
  /// Queues an event as its source would have (replays).
  void Feed(InputEvent event);
  /// The one observer told of applied events; null: none.
  void SetObserver(InputObserver* observer) { observer_ = observer; }
  /// What may own the input for a while (see InputOwner); null: none. The observer still hears every
  /// event, taken or not, so a replay meets the same owner with the same events.
  void SetOwner(InputOwner* owner) { owner_ = owner; }

  // Bindings -----------------------------------------------------------------------------------
  void BindKey(Key key, std::string button);
  void BindAxisKeys(std::string axis, Key negative, Key positive);
  /// Whether a key is bound to `button` (or to `axis`), or it is a wheel's or the tilt's: the names a
  /// device can reach, which input scripts are held to.
  bool HasButton(std::string_view button) const;
  bool HasAxis(std::string_view axis) const;

  /// Applies the events queued since the last frame; the engine calls it first in every frame.
  void BeginFrame();

  // Queries ------------------------------------------------------------------------------------
  /// The button went down in this frame.
  bool ButtonDown(std::string_view button) const;
  /// The button is held.
  bool Button(std::string_view button) const;
  /// The button was released in this frame.
  bool ButtonUp(std::string_view button) const;
  /// Raw axis value in [-1, 1]: keys give -1, 0 or 1 (a key that went down this frame counts, so a tap
  /// quicker than a frame is seen); devices any value.
  float Axis(std::string_view axis) const;
  /// Whether the axis is pushed to its positive (or negative) side as a held button would be: a key of
  /// that side is held (or went down this frame), or a device pushes it at least half way. With two keys
  /// both sides can be pushed.
  bool AxisPushed(std::string_view axis, bool positive) const;
  /// Whether a device has set the axis since the start: an axis no device reports reads 0 without it.
  bool AxisReported(std::string_view axis) const { return axes_.contains(axis); }
  /// Whether a key bound to the axis is held or went down this frame (keys, not a device, push it).
  bool AxisKeyPushed(std::string_view axis) const;
  bool KeyDown(Key key) const { return keys_[size_t(key)].down; }
  bool KeyHeld(Key key) const { return keys_[size_t(key)].held; }
  bool KeyUp(Key key) const { return keys_[size_t(key)].up; }
  /// Held, or went down this frame.
  bool KeyPushed(Key key) const { return KeyHeld(key) || KeyDown(key); }
  /// Where the pointer was last; an id out of range reads as the mouse's.
  Vec2 pointerPosition(int pointer = kMousePointer) const { return Pointer(pointer).position; }
  /// What was typed this frame, in order, a press of Backspace as kTypedBackspace among the characters;
  /// empty in most frames.
  const std::string& typedText() const { return typed_; }

  // One press, one handler -------------------------------------------------------------------
  /// Marks this frame's use of a button or axis as handled, so that later readers of the frame leave
  /// it alone (the shop's Submit is not also the focused button's click). Cleared at the next frame.
  void Claim(std::string_view name);
  bool Claimed(std::string_view name) const;
  /// The button went down this frame and no one claimed it yet; claims it.
  bool TakeButtonDown(std::string_view button);
  /// Whether the player likely has a keyboard, for hints that name keys: from the start on a desktop
  /// build; in the browser, often on a phone, once a key was pressed.
  bool KeyboardLikely() const { return keyboardLikely_; }
  /// Overrides the build's guess (tests play a phone).
  void SetKeyboardLikely(bool likely) { keyboardLikely_ = likely; }
  /// The pointer went down, is held, was released in this frame (a tap within a frame is both down and up).
  bool PointerDown(int pointer = kMousePointer) const { return Pointer(pointer).state.down; }
  bool PointerHeld(int pointer = kMousePointer) const { return Pointer(pointer).state.held; }
  bool PointerUp(int pointer = kMousePointer) const { return Pointer(pointer).state.up; }

private:
  struct State {
    bool held = false, down = false, up = false;
    int sources = 0;  // presses not yet released (two keys may hold one button)
  };
  struct PointerState {
    Vec2 position{};
    State state;
  };
  struct AxisKeys {
    std::string axis;
    Key negative, positive;
  };

  void Queue(InputEventKind kind, std::string_view name = {}, float value = 0, Key key = Key::Unknown,
             Vec2 position = {}, int pointer = kMousePointer);
  static bool ValidPointer(int pointer) { return pointer >= 0 && pointer < kPointerCount; }
  const PointerState& Pointer(int pointer) const { return pointers_[ValidPointer(pointer) ? pointer : kMousePointer]; }
  void Apply(const InputEvent& e);
  /// Hands a press to the owner, or keeps an axis value for later; false for what still applies.
  bool TakenByOwner(const InputEvent& e);
  static void Press(State& s);
  static void Release(State& s);

  std::vector<InputEvent> queued_;
  std::map<std::string, State, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
  std::array<State, size_t(Key::Count)> keys_{};
  std::multimap<Key, std::string> keyButtons_;
  std::vector<AxisKeys> axisKeys_;
  std::array<PointerState, kPointerCount> pointers_{};
  std::string typed_;
  std::vector<std::string> claimed_;
  InputObserver* observer_ = nullptr;
  InputOwner* owner_ = nullptr;
  std::map<std::string, float, std::less<>> heldBackAxes_;  // latest values that came while owned
  bool keyboardLikely_ = ThisPlatform().keyboardLikely;
};

}  // namespace platform
