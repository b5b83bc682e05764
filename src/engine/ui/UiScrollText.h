#pragma once
// A text longer than its rectangle, read by scrolling: the object's UiText is drawn cut to the
// rectangle and moved up by `offset`. A drag that starts on the rectangle (mouse or finger) moves it
// with the pointer; on the top-most scroll text on show, the wheel ("ScrollUp" / "ScrollDown") moves
// it `wheelLines` lines, PageUp / PageDown a rectangle's height less a line, Home / End to either end,
// and the Up / Down arrows a line while there is more to see that way (past the end they move the
// keyboard focus as elsewhere). The offset stays between 0 (first line at the top) and the text's
// height less the rectangle's; lay the text out from the top ("left top", "center top").
#include "engine/core/Component.h"

namespace platform::ui {

class UiScrollText : public Component {
public:
  /// Scene data beyond this is refused.
  static constexpr float kMaxWheelLines = 50;
  float wheelLines = 3;  ///< lines per notch of the wheel, above 0 up to kMaxWheelLines

  /// Canvas units the text has moved up.
  float offset() const { return offset_; }
  /// How far it can move: the text's height less the rectangle's, canvas units, as last drawn.
  float range() const { return range_; }
  /// Moves the text up by `units` (down when negative), kept within the range.
  void ScrollBy(float units) { ScrollTo(offset_ + units); }
  void ScrollTo(float units);
  /// Drawing tells the range it measured; the offset follows when the text got shorter.
  void SetRange(float units) const;

private:
  mutable float offset_ = 0;
  mutable float range_ = 0;
};

}  // namespace platform::ui
