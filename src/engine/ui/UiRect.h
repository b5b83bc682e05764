#pragma once
// A rectangle of the interface relative to its parent's rectangle (the canvas at the top).
// Anchors are fractions of the parent (0..1, origin bottom-left); `anchoredPosition` moves the pivot
// from the anchors' reference point, `sizeDelta` adds to the anchored size, both in canvas units.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace platform {
class SceneObject;
}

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

/// The rectangle an object takes instead of its UiRect while the window is taller than wide, so one
/// scene lays out for a landscape and a portrait screen. Same fields and meaning as UiRect.
class UiPortraitRect : public UiRect {};

/// The rectangle that lays out `object` in a window of the given orientation: its UiPortraitRect when
/// `portrait` and it has one, else its UiRect; null when it has neither.
const UiRect* RectFor(const SceneObject& object, bool portrait);
/// Whether a window of `pixels` is laid out as portrait (taller than wide).
inline bool IsPortrait(Vec2 pixels) { return pixels.y > pixels.x; }

}  // namespace platform::ui
