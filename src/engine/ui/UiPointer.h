#pragma once
// Pointer presses on the interface: what a press at a point reaches, and one press-to-release gesture
// on it, shared by the mouse or finger and by input scripts.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"

namespace platform::ui {

/// The widgets a press reaches: the nearest object at or above the hit object that has a button or a
/// drag area (an object with both gets both).
struct PointerTarget {
  Ref<UiButton> button;
  Ref<UiDragArea> dragArea;

  bool empty() const { return !button && !dragArea; }
  friend bool operator==(const PointerTarget&, const PointerTarget&) = default;
};

/// The top-most object at `pixel` (window pixels, origin top-left) that catches the pointer: an enabled
/// UiImage with raycastTarget, UiButton or UiDragArea, active, and not below a fade that blocks input.
/// Null when there is none.
SceneObject* HitTest(Vec2 window, Vec2 pixel);
/// Whether no fade at or above `object` blocks pointer input.
bool FadesLetThrough(const SceneObject& object);
/// Whether a player could touch `object` now: active in the scene, not removed and not below a fade
/// that blocks input. Hidden objects take no click, hold or drag from any source.
bool Touchable(const SceneObject& object);
/// The widgets a press on `hit` reaches; empty for null.
PointerTarget TargetOf(SceneObject* hit);

/// Moves the knob of `area` so that its pivot sits at `pixel`, kept inside the area's rectangle.
void MoveKnob(UiDragArea& area, Vec2 pixel, Vec2 window);

/// One press-to-release gesture: the button it pressed and the area it drags.
class PointerGesture {
public:
  /// Presses `target` at `pixel`: the button is pressed, the drag area begins a drag at that point.
  void Press(const PointerTarget& target, Vec2 pixel, Vec2 window);
  /// The pointer, held, is at `pixel`: the dragged area reports it and its knob follows.
  void Move(Vec2 pixel, Vec2 window);
  /// Ends the gesture with the pointer over `over`: the button is released, and clicked when the pointer
  /// is still over it; the drag ends and the knob goes back.
  void Release(const PointerTarget& over);
  /// Ends the gesture without a click when what it holds has gone inactive (a panel hidden mid-press).
  void DropInactive();

  UiButton* button() const { return button_.get(); }
  UiDragArea* dragArea() const { return dragArea_.get(); }

private:
  void EndDrag();

  Ref<UiButton> button_;
  Ref<UiDragArea> dragArea_;
};

}  // namespace platform::ui
