#pragma once
// The interface's keyboard and gamepad focus: one selected object per scene. The UiSystem moves it with
// the arrows, the d-pad and Tab between the buttons a player can reach, draws it highlighted, and lets
// "Submit" click it; Enter may stand for one button of the screen wherever the focus is, and "Cancel"
// clicks the screen's way back (UiBackButton). One UiFocus component per scene holds it.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace platform {
class InputState;
}

namespace platform::ui {

class UiButton;

class UiFocus : public Component {
public:
  /// Selected when the scene starts; empty: nothing is focused until the player moves the focus.
  ObjectRef firstSelected;
  /// Clicked by the Enter key wherever the focus is, while a player can reach it (the screen's main
  /// action, as its hint names it); empty, or out of reach: Enter clicks the focused button like Space.
  ObjectRef enterButton;
  /// The frame drawn around the focused button.
  Color highlightColor{1, 1, 1, 1};
  /// Its width in window pixels.
  float highlightWidth = 5;

  /// The focus of the loaded scenes, or null when there is none.
  static UiFocus* Current();
  ObjectRef selected() const { return selected_; }
  void Select(ObjectRef object) { selected_ = object; }
  /// The selected object's button when the player can reach it now (see FocusableButtons), else null:
  /// a selection hidden or covered by a dialog is neither drawn nor clicked.
  UiButton* Focused(Vec2 window) const;

  /// Moves the focus on this frame's navigation input, unless a component claimed its axis: a new
  /// push of "Horizontal" or "Vertical" goes to the nearest reachable button that way, Tab to the next
  /// one (Shift+Tab the previous one). With nothing focused, a push goes to the nearest button that way
  /// from the middle of the window (nothing chosen for the player), Tab to the first button.
  void Navigate(InputState& input, Vec2 window);
  /// Clicks the focused button when "Submit" went down this frame and no one claimed it, and claims it.
  void Submit(InputState& input, Vec2 window);
  /// Clicks the top-most back button a player can reach when "Cancel" went down this frame and no one
  /// claimed it, and claims it; with none in reach "Cancel" is left to the screen's components.
  void Back(InputState& input, Vec2 window);

  void OnStarted() override;

private:
  static UiButton* Reachable(const ObjectRef& ref, Vec2 window);

  ObjectRef selected_;
  int horizontal_ = 0;  // the last push of each axis: -1, 0 or 1
  int vertical_ = 0;
};

/// The buttons keyboard and gamepad focus can reach, in drawing order: enabled and interactable, on an
/// active canvas that allows keyboard navigation, and what a press at their centre reaches.
std::vector<UiButton*> FocusableButtons(Vec2 window);

}  // namespace platform::ui
