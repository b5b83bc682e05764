#pragma once
// A line or block of text inside its object's UiRect.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <string>

namespace platform::ui {

class UiText : public Component {
public:
  /// Scene data beyond this is refused: glyphs are baked at the size drawn.
  static constexpr float kMaxFontSize = 400;
  /// At most kMaxDataTextBytes (Fields.h) from scene data.
  std::string text;
  /// Height of a line in canvas units, 0 to kMaxFontSize.
  float fontSize = 32;
  Color color{1, 1, 1, 1};
  /// "left", "center" or "right", then "top", "middle" or "bottom": e.g. "center middle".
  std::string alignment = "center middle";
  bool bold = false;
  /// Breaks lines between words to fit the rectangle's width.
  bool wrap = true;

  void SetText(std::string value) { text = std::move(value); }

  /// The last wrap of `text` and what it was made for: drawing wraps again only when the text, the
  /// font, its size or the rectangle's width changed, as a long text costs a frame's time to wrap.
  struct Wrapped {
    std::string source;
    uint64_t fontId = 0;
    float size = -1;
    float width = -1;
    std::string lines;
  };
  mutable Wrapped wrapped;
};

}  // namespace platform::ui
