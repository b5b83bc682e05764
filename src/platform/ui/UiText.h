#pragma once
// A line or block of text inside its object's UiRect.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace platform::ui {

class UiText : public Component {
public:
  std::string text;
  /// Height of a line in canvas units.
  float fontSize = 32;
  Color color{1, 1, 1, 1};
  /// "left", "center" or "right", then "top", "middle" or "bottom": e.g. "center middle".
  std::string alignment = "center middle";
  bool bold = false;
  /// Breaks lines between words to fit the rectangle's width.
  bool wrap = true;

  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform::ui
