#pragma once
// Layout of interface rectangles in window pixels (origin top-left, y down), one level at a time or
// for a whole chain up to the canvas, and conversions between pixels and positions inside a rectangle.
#include "engine/base/Math.h"
#include "engine/ui/UiRect.h"

namespace platform {
class SceneObject;
}

namespace platform::ui {

class Canvas;

/// The rectangle of `rect` inside `parent`; `scale` is window pixels per canvas unit.
PixelRect LayOutChild(const PixelRect& parent, const UiRect& rect, float scale);
/// Where `object` lies in a window of `window` pixels: a canvas (or a root) fills the window, an object
/// without a UiRect takes its parent's rectangle.
PixelRect RectOfObject(const SceneObject& object, Vec2 window);
/// The nearest canvas at or above `object`, or null.
const Canvas* CanvasAbove(const SceneObject& object);

/// Position of `pixel` inside `rect`: x 0 at the left edge and 1 at the right, y 0 at the bottom and 1
/// at the top; beyond [0, 1] outside. A rectangle without width or height reads 0.5 on that axis.
Vec2 NormalisedIn(const PixelRect& rect, Vec2 pixel);
/// The pixel at normalised position `normalised` inside `rect` (the inverse of NormalisedIn).
Vec2 PixelAt(const PixelRect& rect, Vec2 normalised);

}  // namespace platform::ui
