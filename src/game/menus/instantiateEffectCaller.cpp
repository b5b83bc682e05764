/*
 * Counts a timer up each frame and copies each effect's template once its activateTimer is
 * reached. The isPlayed flags hold an effect to one copy per cycle, until the end of the cycle
 * clears them.
 */
#include "game/menus/instantiateEffectCaller.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

void Spawn(const chainEffect& effect) {
  platform::SceneObject* source = effect.Effect.get();
  if (!source) return;
  if (platform::Transform* at = effect.effectLocator.get()) {
    platform::GetWorld().Copy(*source, at->position(), at->rotation());
  } else {
    // Without a locator the copy is made with no pose given.
    platform::GetWorld().Copy(*source);
  }
}

}  // namespace

void instantiateEffectCaller::OnFrame() {
  timer += platform::GetClock().delta();
  for (chainEffect& effect : chainEffectList) {
    if (effect.activateTimer <= timer && !effect.isPlayed) {
      Spawn(effect);
      effect.isPlayed = true;
    }
  }
  // Tested after the spawn loop, so an effect timed exactly at timeLimit still appears. The
  // overshoot is dropped: a limit of 5 reached at 5.02 restarts at 0.
  if (timeLimit <= timer) {
    fired = false;
    for (chainEffect& effect : chainEffectList) effect.isPlayed = false;
    timer = 0;
  }
}

void instantiateEffectCaller::Register() {
  platform::types()
      .AddRecord<chainEffect>("chainEffect")
      .Field("isPlayed", &chainEffect::isPlayed)
      .Field("activateTimer", &chainEffect::activateTimer)
      .Field("Effect", &chainEffect::Effect)
      .Field("effectLocator", &chainEffect::effectLocator);
  platform::types()
      .Add<instantiateEffectCaller>("instantiateEffectCaller")
      .Field("fired", &instantiateEffectCaller::fired)
      .Field("timer", &instantiateEffectCaller::timer)
      .Field("timeLimit", &instantiateEffectCaller::timeLimit)
      .Field("chainEffectList", &instantiateEffectCaller::chainEffectList);
}
