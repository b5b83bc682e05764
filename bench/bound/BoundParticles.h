#pragma once
// The live hit-effect particles as arrays (one per field), aged, moved, sized and coloured each frame into one
// quad stream; a particle that dies is emitted again elsewhere, so the count stays. Every random number comes
// from a hash of the particle's index and how often it was emitted, so any split of the loop between threads
// gives the same bits.
#include "bound/TwoThreads.h"
#include "flat/FlatParticles.h"

#include <cstdint>
#include <vector>

namespace velkaro_bound {

class BoundParticles {
public:
  /// `count` live particles spread over `radius` units around the origin, placed with `seed`.
  BoundParticles(int count, float radius, std::uint32_t seed);

  /// One frame of `seconds`, its loop split by `threads`.
  void Frame(float seconds, TwoThreads& threads);
  const std::vector<velkaro_flat::FlatQuad>& quads() const { return quads_; }
  /// Particles emitted again after dying, over all frames so far.
  std::uint64_t reemitted() const;

private:
  void Emit(size_t i);
  void Run(size_t begin, size_t end, float seconds);
  float Random(size_t i, std::uint32_t draw) const;  // 0..1

  std::vector<float> x_, y_, z_, vx_, vy_, vz_, age_;
  std::vector<std::uint8_t> kind_;
  std::vector<std::uint32_t> emitted_;
  std::vector<velkaro_flat::FlatQuad> quads_;
  float radius_;
  std::uint64_t seed_;
};

}  // namespace velkaro_bound
