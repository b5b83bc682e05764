/*
 * Edits one line of single-byte text in `text_` and draws it through the UiText that `shown`
 * points to. ReadInput turns a frame's input into calls of Type, Backspace, CycleLetter, Confirm
 * and Cancel, which code can call directly too. Edits finish in Show, which redraws the text; the
 * caret is added only there and never enters `text_`.
 */
#include "engine/ui/UiTextInput.h"

#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>

namespace platform::ui {
namespace {

constexpr std::string_view kCaret = "|";

// A new push of an axis that a pad made: a key bound to the axis is typing, not steering the letters.
int NewPush(const InputState& input, std::string_view axis, int& last) {
  // `last` carries the direction from call to call, so a held stick counts once and must let go or
  // flip to count again: readings 0, 1, 1, 0, 1 give pushes 0, 1, 0, 0, 1.
  int now = 0;
  if (!input.AxisKeyPushed(axis)) now = input.AxisPushed(axis, true) ? 1 : input.AxisPushed(axis, false) ? -1 : 0;
  const int push = now != last ? now : 0;
  last = now;
  return push;
}

}  // namespace

UiTextInput* UiTextInput::Current() {
  for (Component* component : GetWorld().ComponentsOf(types().Ensure<UiTextInput>())) {
    auto* field = static_cast<UiTextInput*>(component);
    if (field->enabled() && field->object().activeInHierarchy()) return field;
  }
  return nullptr;
}

bool UiTextInput::Accepts(char c) const {
  // The cast matters: std::isprint is undefined for a negative char, which bytes above 127 can be.
  if (!std::isprint(static_cast<unsigned char>(c))) return false;
  return !accepts || accepts(c);
}

void UiTextInput::SetText(std::string_view text) {
  text_.clear();
  for (char c : text) {
    if (Accepts(c) && int(text_.size()) < maxLength) text_ += c;
  }
  Show();
}

void UiTextInput::Type(std::string_view characters) {
  for (char c : characters) {
    if (c == kTypedBackspace) {
      Backspace();
    } else if (!Accepts(c)) {
      refused.Raise(TextRefusal::Character, c);
    } else if (int(text_.size()) >= maxLength) {
      refused.Raise(TextRefusal::Full, c);
    } else {
      text_ += c;
    }
  }
  Show();
}

void UiTextInput::Backspace() {
  if (!text_.empty()) text_.pop_back();
  Show();
}

void UiTextInput::CycleLetter(int step) {
  if (letters.empty()) return;
  if (text_.empty()) {
    Type(letters.substr(0, 1));
    return;
  }
  const auto size = int(letters.size());
  const size_t at = letters.find(text_.back());
  const int from = at == std::string::npos ? 0 : int(at);
  // Adding `size` before the second % keeps a negative remainder in range: with the 66 default
  // letters, -1 from 'A' gives -1, then 65, which is '.'. A character not in `letters` counts from
  // place 0.
  text_.back() = letters[size_t(((from + step) % size + size) % size)];
  Show();
}

void UiTextInput::Confirm() {
  const std::string text = text_;  // a handler may change or disable the field
  confirmed.Raise(text);
  InvokeAll(onConfirm);
}

void UiTextInput::Cancel() {
  cancelled.Raise();
  InvokeAll(onCancel);
}

void UiTextInput::Focus() { ShowTextKeyboard(true); }

void UiTextInput::ReadInput(InputState& input) {
  if (!input.typedText().empty()) Type(input.typedText());
  if (const int push = NewPush(input, "Horizontal", horizontal_)) push > 0 ? Type(letters.substr(0, 1)) : Backspace();
  if (const int push = NewPush(input, "Vertical", vertical_)) CycleLetter(-push);  // up goes towards 'A'
  for (const char* axis : {"Horizontal", "Vertical"}) input.Claim(axis);
  // Space is bound to Submit as well, and here it types a space.
  const bool confirm = input.KeyDown(Key::Enter) || (input.ButtonDown("Submit") && !input.KeyPushed(Key::Space));
  const bool cancel = input.ButtonDown("Cancel");
  input.Claim("Submit");
  input.Claim("Cancel");
  // Confirming wins when both come in the same frame.
  if (confirm) {
    Confirm();
  } else if (cancel) {
    Cancel();
  }
}

void UiTextInput::OnEnabled() {
  // Code can set `maxLength` directly, past the range check on scene data.
  maxLength = std::clamp(maxLength, 1, kMaxLength);
  horizontal_ = vertical_ = 0;
  Show();
  ShowTextKeyboard(true);
}

void UiTextInput::OnDisabled() {
  ShowTextKeyboard(false);
}

void UiTextInput::Show() {
  if (UiText* text = shown.get()) text->SetText(text_ + std::string(enabled() ? kCaret : ""));
}

}  // namespace platform::ui
