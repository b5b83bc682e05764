#include "engine/anim/EffectBursts.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace platform::anim {
namespace {

struct BurstParts {
  const ParticleEmitter* emitter = nullptr;
  const Component* removal = nullptr;
};

// The emitter and the removal of a template that can play as a burst; both null for any other.
BurstParts PartsOf(const SceneObject& source) {
  BurstParts parts;
  if (!source.activeSelf() || !source.children().empty() || source.components().size() != 2) return {};
  for (const auto& component : source.components()) {
    if (!component->enabled()) return {};
    if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(component.get())) {
      parts.emitter = emitter;
    } else if (component->type().removalDelay) {
      parts.removal = component.get();
    }
  }
  if (!parts.emitter || !parts.removal || parts.emitter->rate > 0) return {};
  return parts;
}

}  // namespace

ParticleStore& BurstStore(World& world) {
  std::shared_ptr<void>& kept = world.effectState();
  if (!kept) kept = ParticleStore::Of(world);
  return *static_cast<ParticleStore*>(kept.get());
}

bool PlaysAsBurst(const SceneObject& source) { return PartsOf(source).emitter != nullptr; }

void PlayAsBurst(World& world, const SceneObject& source, Vec3 position, Quat rotation) {
  const BurstParts parts = PartsOf(source);
  if (!parts.emitter) return;
  const ParticleEmitter& emitter = *parts.emitter;
  const int count = std::min(emitter.burst, emitter.maxParticles);
  if (count <= 0) return;
  const Clock& clock = GetClock();
  // A copy made now starts before the frame's steps end and takes this frame's step, as the burst does.
  const double steppedAt = clock.time() - clock.frameDelta();
  const double endsAt = clock.time() + parts.removal->type().removalDelay(*parts.removal);
  ParticleStore& store = BurstStore(world);
  emitter.EmitInto(store.AppendBurst(size_t(count), emitter.colorOverLifetime(), emitter.startSize, emitter.endSize,
                                     steppedAt, endsAt),
                   position, rotation);
}

}  // namespace platform::anim
