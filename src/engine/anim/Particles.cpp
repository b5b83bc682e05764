#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform::anim {

ParticleEmitter::~ParticleEmitter() {
  if (store_) store_->Close(handle_);
}

ParticleStore& ParticleEmitter::Store() const {
  if (!store_) store_ = ParticleStore::Of(object().world());
  return *store_;
}

void ParticleEmitter::OnListPlaceChanged(int32_t place) {
  Store().Place(handle_, place);
  if (place >= 0) store_->SetGradient(handle_, colorOverLifetime_);
}

void ParticleEmitter::OnStarted() {
  // Scene data and copies set the gradient before the start.
  Store().SetGradient(handle_, colorOverLifetime_);
  Emit(burst);
}

void ParticleEmitter::OnEnabled() { Store().SetRunning(handle_, true); }
void ParticleEmitter::OnDisabled() { Store().SetRunning(handle_, false); }

void ParticleEmitter::SetColorOverLifetime(const Gradient& gradient) {
  colorOverLifetime_ = gradient;
  Store().SetGradient(handle_, colorOverLifetime_);
}

void ParticleEmitter::ClearForReuse() {
  Store().Clear(handle_);
  emitDebt_ = 0;
  elapsed_ = 0;
}

void ParticleEmitter::Emit(int count) {
  ParticleStore& store = Store();
  // A step still pending here was taken in a frame nothing drew: it drops the dead before the count.
  if (store.HasPendingStep(handle_)) store.Settle();
  int room = maxParticles - int(store.Count(handle_));
  int emitted = std::min(count, room);
  if (emitted <= 0) return;
  EmitInto(store.Append(handle_, size_t(emitted)), transform().position(), transform().rotation());
}

void ParticleEmitter::EmitInto(std::span<Particle> room, Vec3 origin, Quat rotation) const {
  Random& random = GetRandom();
  for (Particle& p : room) {
    float yaw = random.Range(0.0f, 360.0f);
    float tilt = random.Range(0.0f, spread);
    Vec3 direction = rotation * (QuatFromEuler({tilt - 90, yaw, 0}) * kWorldForward);
    p = {origin, direction * speed, 0, lifetime, startSize};
  }
}

void ParticleEmitter::OnFrame() {
  float dt = GetClock().frameDelta();
  elapsed_ += dt;
  ParticleStore& store = Store();
  if (store.HasPendingStep(handle_)) store.Settle();
  if (rate > 0 && (duration <= 0 || elapsed_ < duration)) {
    emitDebt_ += rate * dt;
    int whole = int(emitDebt_);
    emitDebt_ -= float(whole);
    Emit(whole);
  }
  // Aged, moved, sized and dropped with every other emitter's particles in the store's next pass.
  store.NoteStep(handle_, dt, startSize, endSize);
}

}  // namespace platform::anim
