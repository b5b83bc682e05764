#pragma once
// A particle system: bursts and a steady rate of small quads that fly out, shrink or grow and change
// colour over their lifetime along a gradient that code may replace. Simulated in scaled time; the
// particles live in their world's particle store and stay where they were emitted when the object moves.
#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleStore.h"
#include "engine/core/Component.h"

#include <memory>
#include <span>

namespace platform::anim {

class ParticleEmitter final : public Component {
public:
  ParticleEmitter() = default;
  ~ParticleEmitter() override;

  /// Scene data beyond these is refused: every live particle is simulated and drawn each frame.
  static constexpr int kMaxParticles = 10000;
  static constexpr float kMaxSeconds = 3600;

  /// Particles emitted at once when the emitter starts, 0 to kMaxParticles.
  int burst = 20;
  /// Particles per second afterwards, 0 to kMaxParticles.
  float rate = 0;
  /// Seconds each particle lives, 0 to kMaxSeconds.
  float lifetime = 1;
  /// Units per second, in a random direction within `spread` degrees of the object's up axis.
  float speed = 4;
  float spread = 60;
  float startSize = 0.3f;
  float endSize = 0.05f;
  /// Stop emitting after this many seconds, up to kMaxSeconds; 0: forever.
  float duration = 0;
  /// Live particles at most, 0 to kMaxParticles.
  int maxParticles = 500;

  void OnStarted() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  /// Keeps the store's draw order that of the world's list of emitters.
  void OnListPlaceChanged(int32_t place);

  const Gradient& colorOverLifetime() const { return colorOverLifetime_; }
  void SetColorOverLifetime(const Gradient& gradient);
  /// The live particles; valid until particles are next emitted or stepped.
  std::span<const Particle> particles() const { return Store().Live(handle_); }
  /// The colour a particle shows now.
  Color ColorOf(const Particle& p) const { return colorOverLifetime_.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1); }
  void Emit(int count);
  /// Fills `room` with particles as this emitter emits them from `origin` turned by `rotation`.
  void EmitInto(std::span<Particle> room, Vec3 origin, Quat rotation) const;
  /// A reused copy keeps its block in the store.
  void ClearForReuse();

private:
  friend void RegisterAnimTypes();

  ParticleStore& Store() const;

  Gradient colorOverLifetime_;
  mutable std::shared_ptr<ParticleStore> store_;
  mutable ParticleStore::Handle handle_;
  float emitDebt_ = 0;
  float elapsed_ = 0;
};

void RegisterAnimTypes();

}  // namespace platform::anim
