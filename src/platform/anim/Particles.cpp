#include "platform/anim/Gradient.h"
#include "platform/anim/ParticleEmitter.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform::anim {

namespace {

// The keys on either side of `t` (the nearest one twice outside the keys' range) and how far
// `t` lies between them: the last key at or before `t` and the first at or after it, in list order.
template <class Key>
std::tuple<const Key&, const Key&, float> Bracket(const std::vector<Key>& keys, float t) {
  const Key* before = &keys.front();
  const Key* after = nullptr;
  for (const Key& key : keys) {
    if (key.time <= t) before = &key;
    if (!after && key.time >= t) after = &key;
  }
  if (!after) after = &keys.back();
  float span = after->time - before->time;
  return {*before, *after, span > 0 ? (t - before->time) / span : 0};
}

float Mix(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  Color out{1, 1, 1, 1};
  if (!colorKeys.empty()) {
    auto [before, after, f] = Bracket(colorKeys, t);
    out.r = Mix(before.color.r, after.color.r, f);
    out.g = Mix(before.color.g, after.color.g, f);
    out.b = Mix(before.color.b, after.color.b, f);
  }
  if (!alphaKeys.empty()) {
    auto [before, after, f] = Bracket(alphaKeys, t);
    out.a = Mix(before.alpha, after.alpha, f);
  }
  return out;
}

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
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    float yaw = random.Range(0.0f, 360.0f);
    float tilt = random.Range(0.0f, spread);
    Vec3 direction = rotation * (QuatFromEuler({tilt - 90, yaw, 0}) * kWorldForward);
    particles_.push_back({origin, direction * speed, 0, lifetime, startSize});
  }
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  return colorOverLifetime.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1);
}

void ParticleEmitter::OnFrame() {
  float dt = GetClock().frameDelta();
  elapsed_ += dt;
  if (rate > 0 && (duration <= 0 || elapsed_ < duration)) {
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
    if (p.age < p.lifetime) particles_[kept++] = p;
  }
  particles_.resize(kept);
}

}  // namespace platform::anim
