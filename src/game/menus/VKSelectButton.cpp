/*
 * Selects the configured object through the current UiFocus on each enable, and does nothing when
 * either of the two is missing.
 */
#include "game/menus/VKSelectButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiFocus.h"

namespace Velkaro {

void VKSelectButton::OnEnabled() {
  if (!selectedButton) return;
  if (platform::ui::UiFocus* focus = platform::ui::UiFocus::Current()) focus->Select(selectedButton);
}

void VKSelectButton::Register() {
  platform::types().Add<VKSelectButton>("VKSelectButton").Field("selectedButton", &VKSelectButton::selectedButton);
}

}  // namespace Velkaro
