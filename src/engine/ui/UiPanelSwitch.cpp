/*
 * Deactivates the hide list before activating the show list, so an object in both ends up active;
 * null references are skipped.
 */
#include "engine/ui/UiPanelSwitch.h"

#include "engine/core/SceneObject.h"

namespace platform::ui {

void UiPanelSwitch::OnStarted() {
  if (switchOnStart) Switch();
}

void UiPanelSwitch::Switch() {
  for (const ObjectRef& ref : hide) {
    if (SceneObject* o = ref.get()) o->SetActive(false);
  }
  for (const ObjectRef& ref : show) {
    if (SceneObject* o = ref.get()) o->SetActive(true);
  }
}

}  // namespace platform::ui
