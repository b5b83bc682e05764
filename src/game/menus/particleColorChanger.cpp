/*
 * Hands each gradient in the list to its emitters again every frame, so a gradient set elsewhere
 * is replaced on the next pass. Entries apply in list order, so an emitter named in two of them
 * keeps the later gradient.
 */
#include "game/menus/particleColorChanger.h"

#include "engine/core/TypeRegistry.h"

void particleColorChanger::OnFrame() {
  for (const colorChange& change : colorChangeList) {
    for (const auto& system : change.colored_ParticleSystem) {
      if (platform::anim::ParticleEmitter* emitter = system.get()) emitter->SetColorOverLifetime(change.customer_Gradient);
    }
  }
}

void particleColorChanger::Register() {
  platform::types()
      .AddRecord<colorChange>("colorChange")
      .Field("Name", &colorChange::Name)
      .Field("colored_ParticleSystem", &colorChange::colored_ParticleSystem)
      .Field("customer_Gradient", &colorChange::customer_Gradient);
  platform::types().Add<particleColorChanger>("particleColorChanger").Field("colorChangeList", &particleColorChanger::colorChangeList);
}
