#pragma once
// What an interface object puts on the screen layer: its image as a quad, then its text as a run.
#include "engine/render/Font.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTree.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::ui {

/// One item for the screen layer, in drawing order.
using UiDrawItem = std::variant<render::ScreenQuad, render::ScreenText>;

/// The interface's two faces; either may be null when its file is missing (text then is not drawn).
struct UiFonts {
  render::FontRef regular;
  render::FontRef bold;

  /// Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `folder`; bold takes what it lacks from regular.
  static UiFonts Load(const std::filesystem::path& folder);
  /// The face for bold or regular text; regular when there is no bold face.
  const render::FontRef& Face(bool bold) const { return bold && this->bold ? this->bold : regular; }
};

/// Alignment of a style string such as "center middle": "left", "center" or "right" and "top", "middle"
/// or "bottom" in any order, each optional (centre and middle when left out); nothing for another word.
std::optional<render::TextAlign> ParseTextAlign(std::string_view style);
/// `text` with line breaks put between words so that no line is wider than `width` pixels at `size`
/// (a single word wider than that stays whole); the text's own breaks are kept.
std::string WrapText(std::string_view text, const render::Font& font, float size, float width);

/// How `text` is drawn at `size` pixels inside `box`: wrapped (when its `wrap` is on) and, when it still
/// does not fit, at a smaller size, never below its minFontScale. Cached on the text.
const UiText::Wrapped& FitText(const UiText& text, const render::Font& font, float size, const render::Rect& box);

/// The part of a filled image that shows, as a rectangle and the matching texture part: `fill` (0..1) of
/// `rect` from the left ("horizontal") or from the bottom ("vertical").
std::pair<render::Rect, render::Rect> FilledPart(const render::Rect& rect, float fill, bool vertical);

/// Appends what `node`'s enabled image and text draw; bad style strings are logged once and drawn with
/// defaults.
void DrawNode(const UiNode& node, const UiFonts& fonts, SpriteTextures& textures, std::vector<UiDrawItem>& out);

}  // namespace platform::ui
