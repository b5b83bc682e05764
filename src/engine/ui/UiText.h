#pragma once
// A line or block of text inside its object's UiRect. The text is the code's own (SetText), the current
// language's text for a key of the string tables (textKey), or a kept LocalText (numbers, filled-in
// values); the last two are written again after every change of language. Either
// way it never leaves its rectangle: it wraps between words when `wrap` is on, and a text that still
// does not fit is drawn smaller, as far as minFontScale allows.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/data/Texts.h"

#include <cstdint>
#include <string>

namespace platform {
class LoadContext;
}

namespace platform::ui {

class UiText : public Component {
public:
  /// Scene data beyond this is refused: glyphs are baked at the size drawn.
  static constexpr float kMaxFontSize = 400;
  /// At most kMaxDataTextBytes (Fields.h) from scene data.
  std::string text;
  /// Key of the text in the string tables; empty when the code sets the text.
  std::string textKey;
  /// Height of a line in canvas units, 0 to kMaxFontSize.
  float fontSize = 32;
  Color color{1, 1, 1, 1};
  /// "left", "center" or "right", then "top", "middle" or "bottom": e.g. "center middle".
  std::string alignment = "center middle";
  bool bold = false;
  /// Breaks lines between words to fit the rectangle's width.
  bool wrap = true;
  /// The smallest share of fontSize a text is shrunk to so that it fits its rectangle; 1 never shrinks.
  float minFontScale = 0.5f;

  /// Shows `value` as it is; the text no longer follows the language.
  void SetText(std::string value) {
    text = std::move(value);
    textKey.clear();
    local_ = {};
  }
  /// Shows the current language's text for `key`, now and after every change of language.
  void SetTextKey(std::string key);
  /// Shows `value` in the current language, now and after every change of language.
  void SetLocalText(LocalText value);
  /// Writes the text again in the current language (nothing for a text of the code's own).
  void ShowInLanguage();
  /// A copy of a template made after a change of language takes the new one.
  void OnCreated() override { ShowInLanguage(); }
  /// After textKey is read from scene data: a key no string table has is reported at its line.
  void OnTextKeyLoaded(LoadContext& context, int line);

  /// The last fit of `text` and what it was made for: drawing fits again only when the text, the font,
  /// its size or the rectangle changed, as a long text costs a frame's time to wrap.
  struct Wrapped {
    std::string source;
    uint64_t fontId = 0;
    float size = -1;
    float width = -1;
    float height = -1;
    std::string lines;
    float fittedSize = 0;  ///< the size the lines are drawn at
  };
  mutable Wrapped wrapped;

private:
  LocalText local_;  // its key is textKey's, which scene data may set alone
};

}  // namespace platform::ui
