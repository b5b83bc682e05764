/*
 * Makes a newly created music object destroy itself when at least two objects carry the tag and
 * one of them has this component with instanceTime at 0 or below.
 */
#include "game/menus/VKGlobalMusic.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace Velkaro {

void VKGlobalMusic::OnCreated() {
  std::vector<platform::SceneObject*> all = platform::GetWorld().FindAllByTag(musicTag);
  if (all.size() < 2) return;
  for (platform::SceneObject* music : all) {
    const auto* keeper = music->Get<VKGlobalMusic>();
    if (keeper && keeper->instanceTime <= 0) {
      platform::GetWorld().Destroy(object());
      return;
    }
  }
}

// A copy that gave way in OnCreated is not the one meant to persist.
void VKGlobalMusic::OnStarted() { platform::GetWorld().KeepAcrossLoads(object()); }

void VKGlobalMusic::Register() {
  platform::types()
      .Add<VKGlobalMusic>("VKGlobalMusic")
      .Field("musicTag", &VKGlobalMusic::musicTag)
      .Field("instanceTime", &VKGlobalMusic::instanceTime);
}

}  // namespace Velkaro
