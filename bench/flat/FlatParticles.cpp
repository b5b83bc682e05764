/*
 * Keeps a fixed pool of particles alive and writes one quad for each of them per frame. The
 * constructor emits the whole pool; after that Frame reuses the slot of a particle that has died,
 * so the arrays don't grow. Until the first Frame the quad list is empty.
 */
#include "flat/FlatParticles.h"
#include "flat/FlatScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace velkaro_flat {

// The lowest bit is forced on, so seeds 2 and 3 give the same particles.
FlatParticles::FlatParticles(int count, float radius, std::uint32_t seed)
    : particles_(size_t(std::max(count, 0))), radius_(radius), state_(seed | 1) {
  quads_.reserve(particles_.size());
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.kind = int(i % kEffectKinds.size());
    Emit(p);
    // Spread over their lives, so that about as many die each frame as in a steady stream of hits.
    p.age = Next() * p.lifetime;
  }
}

float FlatParticles::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return float(state_ >> 8) * (1.0f / 16777216.0f);
}

void FlatParticles::Emit(Particle& p) {
  const EffectKind& kind = kEffectKinds[size_t(p.kind)];
  const float angle = glm::radians(360 * Next());
  // The root spreads points evenly over the disc: a draw of 0.25 gives half the radius, which
  // encloses a quarter of the area.
  const float distance = radius_ * std::sqrt(Next());
  const float yaw = glm::radians(360 * Next()), tilt = glm::radians(kind.spread * Next());
  p.position = {distance * std::sin(angle), 0.5f, distance * std::cos(angle)};
  p.velocity = kind.speed * glm::vec3(std::sin(tilt) * std::sin(yaw), std::cos(tilt), std::sin(tilt) * std::cos(yaw));
  p.age = 0;
  p.lifetime = kind.lifetime;
  p.size = kind.startSize;
}

void FlatParticles::Frame(float seconds) {
  quads_.clear();
  for (Particle& p : particles_) {
    p.age += seconds;
    if (p.age >= p.lifetime) {
      Emit(p);
      ++reemitted_;
    }
    p.position += p.velocity * seconds;
    const EffectKind& kind = kEffectKinds[size_t(p.kind)];
    const float t = std::min(p.age / p.lifetime, 1.0f);
    p.size = kind.startSize + (kind.endSize - kind.startSize) * t;
    quads_.push_back({p.position, p.size, kind.startColor + (kind.endColor - kind.startColor) * t});
  }
}

}  // namespace velkaro_flat
