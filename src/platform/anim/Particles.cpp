#include "platform/anim/Gradient.h"
#include "platform/anim/ParticleEmitter.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform::anim {

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  Color out{1, 1, 1, 1};
  if (!colorKeys.empty()) {
    const GradientColorKey* before = &colorKeys.front();
    const GradientColorKey* after = &colorKeys.back();
    for (const auto& key : colorKeys) {
      if (key.time <= t) before = &key;
    }
    for (auto it = colorKeys.rbegin(); it != colorKeys.rend(); ++it) {
      if (it->time >= t) after = &*it;
    }
    float span = after->time - before->time;
    float f = span > 0 ? (t - before->time) / span : 0;
    out.r = before->color.r + (after->color.r - before->color.r) * f;
    out.g = before->color.g + (after->color.g - before->color.g) * f;
    out.b = before->color.b + (after->color.b - before->color.b) * f;
  }
  if (!alphaKeys.empty()) {
    const GradientAlphaKey* before = &alphaKeys.front();
    const GradientAlphaKey* after = &alphaKeys.back();
    for (const auto& key : alphaKeys) {
      if (key.time <= t) before = &key;
    }
    for (auto it = alphaKeys.rbegin(); it != alphaKeys.rend(); ++it) {
      if (it->time >= t) after = &*it;
    }
    float span = after->time - before->time;
    float f = span > 0 ? (t - before->time) / span : 0;
    out.a = before->alpha + (after->alpha - before->alpha) * f;
  }
  return out;
}

void ParticleEmitter::OnStarted() { Emit(burst); }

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
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
    float t = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1;
    p.size = startSize + (endSize - startSize) * t;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace platform::anim
