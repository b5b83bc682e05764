#pragma once
// Effect templates played as particle bursts. A template that is only an active root with an enabled particle
// emitter of no steady rate and one enabled timed removal (a type registered with RemovesObjectAfter) plays in
// its world's particle store without a scene object: the same particles, drawn from the same random numbers,
// with the same sizes, colours and lifetimes, gone when the copy would have been removed. Any other template is
// copied as before.
#include "engine/anim/ParticleStore.h"
#include "engine/core/World.h"

namespace platform::anim {

/// Whether `source` plays as a burst.
bool PlaysAsBurst(const SceneObject& source);
/// Plays `source`, one that PlaysAsBurst, as a burst. With PlaysAsBurst the world's effect player, which
/// RegisterAnimTypes installs.
void PlayAsBurst(World& world, const SceneObject& source, Vec3 position, Quat rotation);

/// The store bursts of `world` play in, kept by the world while it lives.
ParticleStore& BurstStore(World& world);

}  // namespace platform::anim
