/*
 * Switches its own object off at the start unless the stored number is exactly 1; a missing entry
 * counts as 0.
 */
#include "game/menus/DeveloperOnly.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/menus/MenuPrefKeys.h"

namespace Velkaro {

void DeveloperOnly::OnStarted() {
  if (platform::Prefs().GetInt(kDeveloperMenuKey, 0) != 1) object().SetActive(false);
}

void DeveloperOnly::Register() { platform::types().Add<DeveloperOnly>("DeveloperOnly"); }

}  // namespace Velkaro
