/*
 * Turns drags on a UiDragArea of the same object into a steering vector. OnCreated subscribes to
 * the area's three events and OnDestroyed takes the subscriptions back. In between, BeginDrag
 * opens a drag, OnValueChanged updates and publishes the vector while it lasts, and EndDrag
 * returns everything to rest. The touchPresent flag links the three.
 */
#include "game/vehicles/SimpleTouchController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiDragArea.h"

void SimpleTouchController::OnCreated() {
  auto* area = object().Get<platform::ui::UiDragArea>();
  if (!area) return;
  beganId_ = area->beganDrag.Add([this] { BeginDrag(); });
  endedId_ = area->endedDrag.Add([this] { EndDrag(); });
  changedId_ = area->valueChanged.Add([this](platform::Vec2 value) { OnValueChanged(value); });
}

void SimpleTouchController::OnDestroyed() {
  auto* area = object().Get<platform::ui::UiDragArea>();
  if (!area) return;
  // The handlers capture this, so they have to leave the area's events before the component goes.
  area->beganDrag.Remove(beganId_);
  area->endedDrag.Remove(endedId_);
  area->valueChanged.Remove(changedId_);
}

void SimpleTouchController::BeginDrag() {
  touchPresent = true;
  TouchStateEvent.Raise(true);
}

void SimpleTouchController::EndDrag() {
  // Cleared before the knob moves, so a value change arriving from here on is ignored.
  touchPresent = false;
  if (platform::ui::UiRect* area = joystickArea.get()) area->anchoredPosition = {0, 0};
  // Zeroed before the event, so a handler that reads the vector already finds it at rest.
  movementVector = {0, 0};
  TouchStateEvent.Raise(false);
}

void SimpleTouchController::OnValueChanged(platform::Vec2 value) {
  if (!touchPresent) return;
  // 0 gives +1 (full right), 0.5 straight, 1 gives -1; a pad read from its right edge steers the way
  // the finger goes.
  movementVector = {1 - 2 * value.x, 0};
  TouchEvent.Raise(movementVector);
}

void SimpleTouchController::Register() {
  platform::types()
      .Add<SimpleTouchController>("SimpleTouchController")
      .Field("joystickArea", &SimpleTouchController::joystickArea)
      .Field("touchPresent", &SimpleTouchController::touchPresent)
      .Field("movementVector", &SimpleTouchController::movementVector)
      .Op("BeginDrag", &SimpleTouchController::BeginDrag)
      .Op("EndDrag", &SimpleTouchController::EndDrag);
}
