/*
 * Picks one of two alphas for a fade from the pad's touch state, at start and again each frame.
 */
#include "game/vehicles/PadFade.h"

#include "engine/core/TypeRegistry.h"
#include "game/vehicles/SimpleTouchController.h"

#include <algorithm>

void PadFade::Show() {
  platform::ui::UiFade* target = fade.get();
  if (!target) return;
  const SimpleTouchController* touch = pad.get();
  // A missing pad counts as untouched, and clamping keeps out-of-range field values within 0 to 1.
  target->alpha = std::clamp(touch && touch->touchPresent ? touchedAlpha : idleAlpha, 0.0f, 1.0f);
}

void PadFade::Register() {
  platform::types()
      .Add<PadFade>("PadFade")
      .Field("pad", &PadFade::pad)
      .Field("fade", &PadFade::fade)
      .Field("idleAlpha", &PadFade::idleAlpha)
      .Field("touchedAlpha", &PadFade::touchedAlpha);
}
