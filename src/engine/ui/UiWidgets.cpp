/*
 * Carries the state changes of buttons, drag areas and image fills, and multiplies fades up the
 * tree. Each change sets its flag or value first, then raises the code event, then runs any scene
 * bindings, so handlers see the new state.
 */
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void UiImage::SetFillAmount(float amount) {
  // NaN is caught first, since std::clamp would hand it back unchanged.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiButton::Click() {
  if (!interactable) return;
  clicked.Raise();
  InvokeAll(onClick);
}

void UiButton::Press() {
  if (!interactable || held_) return;
  held_ = true;
  pressed.Raise();
  InvokeAll(onPress);
}

void UiButton::Release() {
  // `interactable` is not asked here: a button disabled while held still gets its release.
  if (!held_) return;
  held_ = false;
  released.Raise();
  InvokeAll(onRelease);
}

Color UiButton::currentTint() const {
  if (!interactable) return {normalTint.r * 0.6f, normalTint.g * 0.6f, normalTint.b * 0.6f, normalTint.a};
  if (held_) return pressedTint;
  return hovered_ || focused_ ? hoverTint : normalTint;
}

void UiDragArea::BeginDrag() {
  if (dragging_) return;
  dragging_ = true;
  beganDrag.Raise();
  InvokeAll(onBeginDrag);
}

void UiDragArea::DragTo(Vec2 normalised) {
  if (!dragging_) return;
  // Mirrored for right to left: 0.25 is reported as 0.75.
  const Vec2 reported{rightToLeft ? 1 - normalised.x : normalised.x, normalised.y};
  if (reported == value_) return;
  value_ = reported;
  valueChanged.Raise(value_);
}

void UiDragArea::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  endedDrag.Raise();
  InvokeAll(onEndDrag);
}

void UiDragArea::ResetDragged() {
  if (UiRect* knob = dragged.get()) knob->anchoredPosition = {0, 0};
}

float EffectiveAlpha(const SceneObject& object) {
  float alpha = 1;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (const UiFade* fade = o->Get<UiFade>()) alpha *= fade->alpha;
  }
  return alpha;
}

}  // namespace platform::ui
