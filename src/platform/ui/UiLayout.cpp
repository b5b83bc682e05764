/*
 * Computes where interface rectangles lie in the window. ComputeRect takes the scale from the
 * nearest canvas, resolves the parents from that canvas down with y pointing up, and flips the
 * result to a top-left origin.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <cmath>

namespace platform::ui {
namespace {

// A rectangle in pixels with the origin at the window's bottom-left, as anchors count.
struct UpRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
};

const Canvas* CanvasAbove(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (const Canvas* c = o->Get<Canvas>()) return c;
  }
  return nullptr;
}

UpRect RectOf(const SceneObject& object, Vec2 window, float scale) {
  const UiRect* rect = object.Get<UiRect>();
  const SceneObject* parent = object.parent();
  bool isCanvas = object.Get<Canvas>() != nullptr;
  // Ends the recursion: a canvas or a root object fills the window, whatever its own UiRect says.
  if (isCanvas || !parent) return {{0, 0}, window};
  UpRect outer = RectOf(*parent, window, scale);
  if (!rect) return outer;  // a plain object in between lays out like its parent
  Vec2 anchorMin = outer.min + outer.size * rect->anchorMin;
  Vec2 anchorMax = outer.min + outer.size * rect->anchorMax;
  // In a parent 400 pixels wide at x 0, anchors 0 to 1, sizeDelta -20 and scale 2 give a width of
  // 360; with a pivot of 0.5 the left edge lies at 20.
  Vec2 size = (anchorMax - anchorMin) + rect->sizeDelta * scale;
  Vec2 reference = anchorMin + (anchorMax - anchorMin) * rect->pivot;
  Vec2 pivotAt = reference + rect->anchoredPosition * scale;
  return {pivotAt - size * rect->pivot, size};
}

}  // namespace

float Canvas::ScaleFor(Vec2 pixels) const {
  // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return 1;
  float byWidth = std::log2(pixels.x / referenceResolution.x);
  float byHeight = std::log2(pixels.y / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes doubling and halving cancel out. Twice the reference width at the
  // same height, matched at 0.5, gives about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

PixelRect UiRect::ComputeRect(Vec2 window) const {
  const Canvas* canvas = CanvasAbove(object());
  float scale = canvas ? canvas->ScaleFor(window) : 1;
  UpRect up = RectOf(object(), window, scale);
  // In a window 720 high, a rectangle from 100 to 150 above the bottom gets y 570.
  return {up.min.x, window.y - (up.min.y + up.size.y), up.size.x, up.size.y};
}

}  // namespace platform::ui
