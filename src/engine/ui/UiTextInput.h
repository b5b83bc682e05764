#pragma once
// A one-line text field. While it is enabled and active it takes the keyboard: typed characters go in
// at the caret (kept at the end), Backspace removes the last one, Enter (or a pad's Submit) confirms,
// Escape (or a pad's Back) cancels; the screen's focus and its Submit and Cancel wait meanwhile. A pad
// enters letters without a keyboard: up and down change the last character through `letters`, right
// adds one, left removes one. A phone's on-screen keyboard comes up when the field is enabled or
// tapped inside a tap, and goes when it is disabled.
//
// Characters are single bytes; one the code's `accepts` refuses, or one past `maxLength`, is left out
// and `refused` says why, so the screen can tell the player.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiText.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class InputState;
}

namespace platform::ui {

enum class TextRefusal { Character, Full };

class UiTextInput : public Component {
public:
  /// Scene data beyond this is refused.
  static constexpr int kMaxLength = 256;
  /// Where the text and its caret are drawn.
  Ref<UiText> shown;
  /// The most characters the field holds, 1 to kMaxLength.
  int maxLength = 16;
  /// What a pad cycles through, in order.
  std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.";
  /// Bindings from scene data, called after the code handlers.
  std::vector<UiCall> onConfirm;
  std::vector<UiCall> onCancel;
  /// Handlers added by code: confirmed gets the text.
  UiEvent<const std::string&> confirmed;
  UiEvent<> cancelled;
  UiEvent<TextRefusal, char> refused;
  /// Whether a character may be typed (code only); empty: any printable one.
  std::function<bool(char)> accepts;

  /// The field that takes the keyboard now: the first enabled and active one of the loaded scenes (a
  /// screen shows one at a time); null when none.
  static UiTextInput* Current();

  const std::string& text() const { return text_; }
  /// Replaces the text (cut to maxLength, refused characters left out) without telling anyone.
  void SetText(std::string_view text);
  /// Types `characters` as the keyboard would; kTypedBackspace removes one.
  void Type(std::string_view characters);
  void Backspace();
  /// Changes the last character by `step` places through `letters` (a new field starts at the first).
  void CycleLetter(int step);
  void Confirm();
  void Cancel();
  /// Brings up a phone's keyboard again (a tap on the field).
  void Focus();

  /// Reads this frame's typing, pad moves and Enter / Escape; the interface system calls it for the
  /// current field before anyone else reads the input, and claims what it used.
  void ReadInput(InputState& input);

  void OnEnabled() override;
  void OnStarted() override { Show(); }
  void OnDisabled() override;

private:
  bool Accepts(char c) const;
  void Show();

  std::string text_;
  int horizontal_ = 0;  // the pad's last push of each axis: -1, 0 or 1
  int vertical_ = 0;
};

}  // namespace platform::ui
