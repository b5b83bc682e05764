/*
 * Emits, moves and drops the particles in the emitter's own vector. OnStarted fires the burst;
 * OnFrame then emits at the steady rate and steps the whole vector, so particles it has just
 * emitted age by that frame too.
 */
#include "platform/anim/Gradient.h"
#include "platform/anim/ParticleEmitter.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform::anim {

void ParticleEmitter::OnStarted() { Emit(burst); }

void ParticleEmitter::ClearForReuse() {
  particles_.clear();
  emitDebt_ = 0;
  elapsed_ = 0;
}

void ParticleEmitter::Emit(int count) {
  Random& random = GetRandom();
  Vec3 origin = transform().position();
  Quat rotation = transform().rotation();
  // At maxParticles the rest of the request is dropped, not kept for later.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    float yaw = random.Range(0.0f, 360.0f);
    float tilt = random.Range(0.0f, spread);
    Vec3 direction = rotation * (QuatFromEuler({tilt - 90, yaw, 0}) * kWorldForward);
    particles_.push_back({origin, direction * speed, 0, lifetime, startSize});
  }
}

void ParticleEmitter::OnFrame() {
  float dt = GetClock().frameDelta();
  elapsed_ += dt;
  if (rate > 0 && (duration <= 0 || elapsed_ < duration)) {
    // The fraction carries over: rate 30 at 0.02 s owes 0.6 and emits none, then owes 1.2, emits
    // one and keeps 0.2.
    emitDebt_ += rate * dt;
    int whole = int(emitDebt_);
    emitDebt_ -= float(whole);
    Emit(whole);
  }
  // One pass ages, moves and drops particles, keeping the survivors in order.
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
    float t = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1;
    p.size = startSize + (endSize - startSize) * t;
    // The write index never passes the particle being read, so no unread particle is overwritten.
    if (p.age < p.lifetime) particles_[kept++] = p;
  }
  particles_.resize(kept);
}

}  // namespace platform::anim
