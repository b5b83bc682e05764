#pragma once
// A clickable widget: tints its image on hover and press, and on click calls its code handlers and
// the operations bound to it in scene data, in that order.
#include "engine/core/Component.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace platform::ui {

class UiButton : public Component {
public:
  bool interactable = true;
  Color normalTint{1, 1, 1, 1};
  Color hoverTint{0.9f, 0.9f, 0.9f, 1};
  Color pressedTint{0.7f, 0.7f, 0.7f, 1};
  /// Bindings from scene data.
  std::vector<UiCall> onClick;
  /// Handlers added by code.
  UiEvent<> clicked;
  /// Bindings called on press and on release (steering buttons held down).
  std::vector<UiCall> onPress;
  std::vector<UiCall> onRelease;
  UiEvent<> pressed;
  UiEvent<> released;

  /// Clicks the button as the pointer, "Submit" on the focused button, or an input script does.
  void Click();
  void Press();
  void Release();
  /// The tint the image shows now.
  Color currentTint() const;

private:
  friend class UiSystem;
  bool hovered_ = false;
  bool focused_ = false;
  bool held_ = false;
};

}  // namespace platform::ui
