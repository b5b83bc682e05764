/*
 * Resolves interface rectangles by recursion: RectOfObject finds the canvas scale once, then
 * RectBelow climbs to the canvas or root, takes the safe area there and applies one LayOutChild
 * per laid-out level on the way back. Nothing is cached, so each call follows the current anchors
 * and window size. Canvas scaling measures the same safe area, so sizes and positions agree.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiFullWindow.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

PixelRect LayOutChild(const PixelRect& parent, const UiRect& rect, float scale) {
  // Anchors count from the parent's bottom-left corner, upwards; only the result turns y down.
  const Vec2 parentSize{parent.width, parent.height};
  const Vec2 anchorMin = parentSize * rect.anchorMin;
  const Vec2 anchorMax = parentSize * rect.anchorMax;
  const Vec2 size = (anchorMax - anchorMin) + rect.sizeDelta * scale;
  const Vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * rect.pivot + rect.anchoredPosition * scale;
  const Vec2 min = pivotAt - size * rect.pivot;
  const float parentBottom = parent.y + parent.height;
  // For a parent of 400 x 200 at the origin, anchors and pivot at 0.5, sizeDelta (100, 40),
  // position (0, 30) and scale 2, the size is 200 x 80, the pivot sits at (200, 160) from the
  // bottom left, and the result is {100, 0, 200, 80}.
  return {parent.x + min.x, parentBottom - min.y - size.y, size.x, size.y};
}

const Canvas* CanvasAbove(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (const Canvas* c = o->Get<Canvas>()) return c;
  }
  return nullptr;
}

namespace {

PixelRect RectBelow(const SceneObject& object, Vec2 window, float scale) {
  const SceneObject* parent = object.parent();
  if (object.Get<Canvas>() || !parent) return SafeRect(window);
  // Returns before the parent is looked at, so the rectangles of its ancestors have no effect on a
  // full-window object.
  if (object.Get<UiFullWindow>()) return {0, 0, window.x, window.y};
  PixelRect outer = RectBelow(*parent, window, scale);
  const UiRect* rect = RectFor(object, IsPortrait(window));
  return rect ? LayOutChild(outer, *rect, scale) : outer;
}

}  // namespace

PixelRect RectOfObject(const SceneObject& object, Vec2 window) {
  const Canvas* canvas = CanvasAbove(object);
  return RectBelow(object, window, canvas ? canvas->ScaleIn(window) : 1);
}

Vec2 NormalisedIn(const PixelRect& rect, Vec2 pixel) {
  const float x = rect.width > 0 ? (pixel.x - rect.x) / rect.width : 0.5f;
  const float y = rect.height > 0 ? (rect.y + rect.height - pixel.y) / rect.height : 0.5f;
  return {x, y};
}

Vec2 PixelAt(const PixelRect& rect, Vec2 normalised) {
  return {rect.x + rect.width * normalised.x, rect.y + rect.height * (1 - normalised.y)};
}

const UiRect* RectFor(const SceneObject& object, bool portrait) {
  const UiRect* landscape = nullptr;
  const UiRect* upright = nullptr;
  for (const auto& component : object.components()) {
    // A UiPortraitRect is also a UiRect, so it is tested first; otherwise it could be taken for
    // the landscape rectangle.
    if (const auto* p = ComponentCast<const UiPortraitRect>(component.get())) {
      upright = p;
    } else if (const auto* r = ComponentCast<const UiRect>(component.get()); r && !landscape) {
      landscape = r;
    }
  }
  if (portrait && upright) return upright;
  return landscape ? landscape : upright;
}

float Canvas::ScaleFor(Vec2 pixels) const {
  const bool upright = IsPortrait(pixels) && portraitResolution.x > 0 && portraitResolution.y > 0;
  const Vec2 reference = upright ? portraitResolution : referenceResolution;
  if (reference.x <= 0 || reference.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return 1;
  // In logarithms a doubling and a halving cancel: a reference of 800 x 600 in 1600 x 300 gives 1
  // and -1, so a match of 0.5 yields scale 1, while fitInside yields 0.5.
  float byWidth = std::log2(pixels.x / reference.x);
  float byHeight = std::log2(pixels.y / reference.y);
  // Fitting keeps the whole reference rectangle on screen, whatever the window's shape.
  if (fitInside) return std::exp2(std::min(byWidth, byHeight));
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::ScaleIn(Vec2 window) const {
  const PixelRect safe = SafeRect(window);
  return ScaleFor({safe.width, safe.height});
}

PixelRect UiRect::ComputeRect(Vec2 window) const { return RectOfObject(object(), window); }

}  // namespace platform::ui
