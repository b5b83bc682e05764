/*
 * Describes the animation data and components to the type registry by field name, member pointer
 * and, for some emitter fields, an allowed range. It also hands the world the pair of functions
 * that lets an effect template play as particles instead of being copied.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/EffectBursts.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/TypeRegistry.h"

namespace platform::anim {

void RegisterAnimTypes() {
  types().AddRecord<GradientColorKey>("GradientColorKey").Field("time", &GradientColorKey::time).Field("color", &GradientColorKey::color);
  types().AddRecord<GradientAlphaKey>("GradientAlphaKey").Field("time", &GradientAlphaKey::time).Field("alpha", &GradientAlphaKey::alpha);
  types().AddRecord<Gradient>("Gradient").Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);
  types().AddRecord<AnimatorState>("AnimatorState").Field("name", &AnimatorState::name).Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
  // Play is overloaded, so the cast picks the version without arguments; the "Play" operation
  // therefore starts the default clip.
  types()
      .Add<Animation>("Animation")
      .Field("clip", &Animation::clip)
      .Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Op("Play", static_cast<void (Animation::*)()>(&Animation::Play));
  types().Add<Animator>("Animator").Field("states", &Animator::states).Field("defaultState", &Animator::defaultState);
  // The ranges come from the emitter's own limits, so a changed constant moves them too. Being a
  // friend of the emitter is what lets this function bind the private colorOverLifetime_.
  types()
      .Add<ParticleEmitter>("ParticleEmitter")
      .Field("burst", &ParticleEmitter::burst, InRange<int>{0, ParticleEmitter::kMaxParticles})
      .Field("rate", &ParticleEmitter::rate, InRange<float>{0, float(ParticleEmitter::kMaxParticles)})
      .Field("lifetime", &ParticleEmitter::lifetime, InRange<float>{0, ParticleEmitter::kMaxSeconds})
      .Field("speed", &ParticleEmitter::speed)
      .Field("spread", &ParticleEmitter::spread)
      .Field("startSize", &ParticleEmitter::startSize)
      .Field("endSize", &ParticleEmitter::endSize)
      .Field("colorOverLifetime", &ParticleEmitter::colorOverLifetime_)
      .Field("duration", &ParticleEmitter::duration, InRange<float>{0, ParticleEmitter::kMaxSeconds})
      .Field("maxParticles", &ParticleEmitter::maxParticles, InRange<int>{0, ParticleEmitter::kMaxParticles});
  // The first function tests a template and the second plays it; both judge it by the same rules.
  World::SetEffectPlayer({&PlaysAsBurst, &PlayAsBurst});
}

}  // namespace platform::anim
