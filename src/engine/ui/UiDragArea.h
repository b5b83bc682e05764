#pragma once
// A rectangle the pointer drags across. It reports the start and end of a drag and, while dragging,
// the pointer's normalised position inside the rectangle (each axis 0 to 1, left/bottom 0, or x from
// the right edge with rightToLeft; outside the rectangle the values go beyond that range). The dragged
// knob follows the pointer.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiEvent.h"

namespace platform::ui {

class UiRect;

class UiDragArea : public Component {
public:
  /// The knob that follows the drag; its anchored position is reset by ResetDragged.
  Ref<UiRect> dragged;
  /// x is reported from the right edge (0 right, 1 left), for a consumer whose 0 means full right.
  bool rightToLeft = false;
  UiEvent<> beganDrag;
  UiEvent<> endedDrag;
  UiEvent<Vec2> valueChanged;
  std::vector<UiCall> onBeginDrag;
  std::vector<UiCall> onEndDrag;

  bool dragging() const { return dragging_; }
  /// The last normalised position reported (after rightToLeft).
  Vec2 value() const { return value_; }

  /// Drives a drag as the pointer or an input script does. DragTo takes the pointer's position in the
  /// rectangle, x 0 at the left edge, whatever rightToLeft says.
  void BeginDrag();
  void DragTo(Vec2 normalised);
  void EndDrag();
  /// Puts the knob back to anchored position (0, 0).
  void ResetDragged();

private:
  bool dragging_ = false;
  Vec2 value_{0.5f, 0.5f};
};

}  // namespace platform::ui
