#pragma once
// A rectangle of the interface relative to its parent's rectangle (the canvas at the top).
// Anchors are fractions of the parent (0..1, origin bottom-left); `anchoredPosition` moves the pivot
// from the anchors' reference point, `sizeDelta` adds to the anchored size, both in canvas units.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::ui {

/// A rectangle in window pixels, origin top-left.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class UiRect : public Component {
public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  /// Where the rectangle lies in a window of `windowPixels`, following the parents up to the canvas.
  PixelRect ComputeRect(Vec2 windowPixels) const;
};

}  // namespace platform::ui
