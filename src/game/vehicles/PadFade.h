#pragma once
// Keeps the touch pad out of the way of the road: half see-through while no finger is on it, solid
// while one drags it. It sets the alpha of a fade on the pad, which the pad's knob and hint share.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiFade.h"

class SimpleTouchController;

class PadFade : public platform::Component {
public:
  platform::Ref<SimpleTouchController> pad;   ///< whose drags count as a touch
  platform::Ref<platform::ui::UiFade> fade;   ///< the fade over the pad
  float idleAlpha = 0.5f;     ///< 0 to 1, while the pad is not touched
  float touchedAlpha = 1;     ///< 0 to 1, while a drag is under way

  void OnStarted() override { Show(); }
  void OnFrame() override { Show(); }

  static void Register();

private:
  void Show();
};
