/*
 * Maps a pixel to the widget under it and runs one press from start to end. HitTest picks the
 * top-most object that catches the pointer, TargetOf climbs from it to the button or drag area
 * that should react, and PointerGesture holds both as references from Press to Release. Each step
 * reads those references afresh and skips one that yields null. DropInactive ends the gesture of a
 * widget that was hidden or destroyed, without a click.
 */
#include "engine/ui/UiPointer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace platform::ui {
namespace {

template <class T>
bool HasEnabled(const SceneObject& object) {
  const T* component = object.Get<T>();
  return component && component->enabled();
}

bool CatchesPointer(const SceneObject& object) {
  const UiImage* image = object.Get<UiImage>();
  return (image && image->enabled() && image->raycastTarget) || HasEnabled<UiButton>(object) ||
         HasEnabled<UiDragArea>(object);
}

bool IsLive(const SceneObject* object) { return object && object->activeInHierarchy() && !object->isDestroyed(); }

// Where the knob's pivot may go on one axis so the whole knob stays inside the area: `before` and
// `after` are the knob's extent on either side of its pivot. A knob wider than the area is centred.
float KeepKnobInside(float pixel, float start, float length, float before, float after) {
  const float low = start + before;
  const float high = start + std::max(length, 0.0f) - after;
  // std::clamp needs low <= high, so a knob too big for the area leaves here. Otherwise an area
  // from 100, 200 long, with 20 on each side of the pivot allows 120 to 280.
  if (low > high) return start + length * 0.5f;
  return std::clamp(pixel, low, high);
}

}  // namespace

SceneObject* HitTest(Vec2 window, Vec2 pixel) {
  // Later nodes draw on top, so the last one hit is the top-most.
  SceneObject* top = nullptr;
  VisitInterface(window, [&](const UiNode& node) {
    if (node.interactable && node.rect.Contains(pixel) && CatchesPointer(*node.object)) top = node.object;
  });
  return top;
}

bool FadesLetThrough(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (const UiFade* fade = o->Get<UiFade>(); fade && !fade->interactable) return false;
  }
  return true;
}

bool Touchable(const SceneObject& object) {
  return IsLive(&object) && FadesLetThrough(object);
}

// Stops at the nearest object with an enabled button or drag area, and at the canvas at the
// latest; one object may supply both.
PointerTarget TargetOf(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent()) {
    PointerTarget target;
    if (UiButton* button = o->Get<UiButton>(); button && button->enabled()) target.button = button;
    if (UiDragArea* area = o->Get<UiDragArea>(); area && area->enabled()) target.dragArea = area;
    if (!target.empty() || o->Get<Canvas>()) return target;
  }
  return {};
}

void MoveKnob(UiDragArea& area, Vec2 pixel, Vec2 window) {
  UiRect* knob = area.dragged.get();
  if (!knob) return;
  const PixelRect bounds = RectOfObject(area.object(), window);
  const PixelRect now = knob->ComputeRect(window);
  const Vec2 pivot = PixelAt(now, knob->pivot);
  const Vec2 target{
      KeepKnobInside(pixel.x, bounds.x, bounds.width, pivot.x - now.x, now.x + now.width - pivot.x),
      KeepKnobInside(pixel.y, bounds.y, bounds.height, pivot.y - now.y, now.y + now.height - pivot.y)};
  const Canvas* canvas = CanvasAbove(knob->object());
  // Dividing by the scale turns pixels into canvas units: at scale 2, a move of 30 right and 20
  // down adds (15, -10).
  const float scale = canvas ? canvas->ScaleIn(window) : 1;
  // Pixels run down, canvas units up.
  knob->anchoredPosition += Vec2(target.x - pivot.x, pivot.y - target.y) / scale;
}

void PointerGesture::Press(const PointerTarget& target, Vec2 pixel, Vec2 window) {
  button_ = target.button;
  dragArea_ = target.dragArea;
  if (UiButton* button = button_.get()) button->Press();
  if (UiDragArea* area = dragArea_.get()) {
    // Move ignores an area that is not dragging, so the drag begins first; the press itself then
    // already reports a position.
    area->BeginDrag();
    Move(pixel, window);
  }
}

void PointerGesture::Move(Vec2 pixel, Vec2 window) {
  UiDragArea* area = dragArea_.get();
  if (!area || !area->dragging()) return;
  MoveKnob(*area, pixel, window);
  // Reports the pointer, not the clamped knob, so values may pass [0, 1].
  area->DragTo(NormalisedIn(RectOfObject(area->object(), window), pixel));
}

void PointerGesture::Release(const PointerTarget& over) {
  // Released first, then clicked, as a pointer's up comes before its click.
  if (UiButton* button = button_.get()) {
    button->Release();
    // Sliding off the button before letting go gives a release without a click.
    if (over.button == button_) button->Click();
  }
  button_.reset();
  EndDrag();
}

void PointerGesture::DropInactive() {
  if (UiButton* button = button_.get(); button && !IsLive(&button->object())) {
    button->Release();
    button_.reset();
  }
  if (UiDragArea* area = dragArea_.get(); area && !IsLive(&area->object())) EndDrag();
}

void PointerGesture::EndDrag() {
  if (UiDragArea* area = dragArea_.get()) {
    area->EndDrag();
    area->ResetDragged();
  }
  dragArea_.reset();
}

}  // namespace platform::ui
