#pragma once
// Actions an outside actor takes on widgets directly, as a player's finger would: an input script, the
// autoplay bot, a replay. They pass through here so that one observer (a recorder) hears each of them;
// what the widgets then do on their own (a pointer gesture, a button clicked by game code) is not an
// outside action and is not heard.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"

#include <optional>
#include <string_view>

namespace platform::ui {

enum class UiActionKind { Click, Press, Release, BeginDrag, DragTo, EndDrag, ResetKnob };

/// How far a DragTo position may lie from its area, in area sizes either way (0 to 1 is inside): a finger
/// beyond the area's edge stays on the screen, a thousand sizes away is no finger. Files that carry
/// positions (input scripts, replays) refuse one beyond it.
inline constexpr float kMaxDragReach = 1000;

/// Hears each outside action that reached its widget.
class UiActionObserver {
public:
  virtual ~UiActionObserver() = default;
  /// `position` is the normalised drag position of DragTo, else zero.
  virtual void OnUiAction(UiActionKind kind, const SceneObject& target, Vec2 position) = 0;
};

/// The one observer of outside actions; null: none.
void SetUiActionObserver(UiActionObserver* observer);

enum class UiActionResult {
  Done,
  NoWidget,  ///< `target` has no enabled widget of the action's kind
  Hidden,    ///< a click, hold or drag on what a player could not touch (see Touchable)
};

/// Acts on `target`'s button (Click, Press, Release) or drag area (the drag kinds; DragTo goes to the
/// normalised `position`) and tells the observer. Letting go (Release, EndDrag, ResetKnob) is always
/// taken; the other actions are refused on a hidden target. Nothing is told of a refused action.
UiActionResult TakeUiAction(SceneObject& target, UiActionKind kind, Vec2 position = {});

/// The action's word in files: "click", "hold", "unhold", "begindrag", "dragto", "enddrag", "resetknob".
std::string_view UiActionName(UiActionKind kind);
/// The action of a word as UiActionName gives it; nullopt for another word.
std::optional<UiActionKind> UiActionFromName(std::string_view name);

}  // namespace platform::ui
