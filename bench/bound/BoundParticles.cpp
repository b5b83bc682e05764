/*
 * Keeps a fixed number of particles alive by re-emitting each one in its own slot when its
 * lifetime ends. The constructor places them at staggered ages; each frame then ages, moves and
 * writes them to the quad at the same index. Emission numbers depend only on seed, slot, emission
 * count and draw number, so no generator state is shared between threads.
 */
#include "bound/BoundParticles.h"
#include "flat/FlatScene.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velkaro_bound {
namespace {

using velkaro_flat::EffectKind;
using velkaro_flat::kEffectKinds;

// A 64-bit finaliser (splitmix): every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

BoundParticles::BoundParticles(int count, float radius, std::uint32_t seed)
    : radius_(radius), seed_(Mix(seed)) {
  const size_t n = size_t(std::max(count, 0));
  for (auto* field : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_}) field->resize(n);
  kind_.resize(n);
  emitted_.assign(n, 0);
  quads_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    kind_[i] = std::uint8_t(i % kEffectKinds.size());
    // Emit reads the kind, so that is set first; the age of 0 it leaves is replaced below.
    Emit(i);
    // Spread over their lives, so that about as many die each frame as in a steady stream of hits.
    age_[i] = Random(i, 4) * kEffectKinds[kind_[i]].lifetime;
  }
}

float BoundParticles::Random(size_t i, std::uint32_t draw) const {
  // The factor 8 leaves room for draws 0 to 7 per emission. Keeping the top 24 bits makes the
  // float exact and the result always less than 1.
  const std::uint64_t key = (std::uint64_t(i) << 32 | emitted_[i]) * 8 + draw;
  return float(Mix(key ^ seed_) >> 40) * (1.0f / 16777216.0f);
}

void BoundParticles::Emit(size_t i) {
  const EffectKind& kind = kEffectKinds[kind_[i]];
  const float angle = glm::radians(360 * Random(i, 0));
  // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
  // radius, which encloses a quarter of the area.
  const float distance = radius_ * std::sqrt(Random(i, 1));
  const float yaw = glm::radians(360 * Random(i, 2)), tilt = glm::radians(kind.spread * Random(i, 3));
  x_[i] = distance * std::sin(angle);
  y_[i] = 0.5f;
  z_[i] = distance * std::cos(angle);
  vx_[i] = kind.speed * std::sin(tilt) * std::sin(yaw);
  vy_[i] = kind.speed * std::cos(tilt);
  vz_[i] = kind.speed * std::sin(tilt) * std::cos(yaw);
  age_[i] = 0;
  // Comes last, so all draws of one emission share a count and the next emission gets new numbers.
  ++emitted_[i];
}

void BoundParticles::Run(size_t begin, size_t end, float seconds) {
  for (size_t i = begin; i < end; ++i) {
    const EffectKind& kind = kEffectKinds[kind_[i]];
    age_[i] += seconds;
    // A re-emitted particle still moves this frame, but is drawn with its starting size and
    // colour.
    if (age_[i] >= kind.lifetime) Emit(i);
    x_[i] += vx_[i] * seconds;
    y_[i] += vy_[i] * seconds;
    z_[i] += vz_[i] * seconds;
    const float t = std::min(age_[i] / kind.lifetime, 1.0f);
    quads_[i] = {{x_[i], y_[i], z_[i]}, kind.startSize + (kind.endSize - kind.startSize) * t,
                 kind.startColor + (kind.endColor - kind.startColor) * t};
  }
}

void BoundParticles::Frame(float seconds, TwoThreads& threads) {
  threads.Run(x_.size(), [&](size_t begin, size_t end) { Run(begin, end, seconds); });
}

std::uint64_t BoundParticles::reemitted() const {
  // Each particle's first emission placed it.
  return std::accumulate(emitted_.begin(), emitted_.end(), std::uint64_t(0)) - emitted_.size();
}

}  // namespace velkaro_bound
