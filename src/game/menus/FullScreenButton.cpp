/*
 * Polls the device each frame to show or hide the button, and passes a click on as a request for
 * full screen.
 */
#include "game/menus/FullScreenButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"

namespace Velkaro {

void FullScreenButton::OnFrame() {
  platform::SceneObject* shown = button.get();
  if (!shown) return;
  const bool offered = platform::kits::Kits().device->FullscreenOffered();
  // SetActive is called only when the answer has changed, not on every frame.
  if (shown->activeSelf() != offered) shown->SetActive(offered);
}

void FullScreenButton::Enter() { platform::kits::Kits().device->EnterFullscreen(); }

void FullScreenButton::Register() {
  platform::types()
      .Add<FullScreenButton>("FullScreenButton")
      .Field("button", &FullScreenButton::button)
      .Op("Enter", &FullScreenButton::Enter);
}

}  // namespace Velkaro
