#pragma once
// The gameplay scene's full-load work written flat, as the lower bound of what the game's frame could cost on
// the same collision library: 2,000 chasing cars of 16 parts stored contiguously, two forward sensor rays and one
// trigger box per car against a collision world that also holds 20,000 idle item and obstacle triggers, trigger
// pairs found at 50 steps per second with exact box and sphere tests, world matrices computed top-down into one
// instance buffer, and the live hit-effect particles written into one quad stream (FlatParticles.h).
#include <cstdint>
#include <memory>

namespace velkaro_flat {

/// What the frames so far did, to show that the work is the stress scene's.
struct FlatTally {
  std::uint64_t frames = 0;
  std::uint64_t steps = 0;        // physics steps
  std::uint64_t casts = 0;        // sensor rays
  std::uint64_t castHits = 0;
  std::uint64_t pairsTested = 0;  // broadphase pairs given the exact test
  std::uint64_t overlaps = 0;
  std::uint64_t matrices = 0;     // world matrices written to the instance buffer
  std::uint64_t quads = 0;        // particle quads written to the quad stream
};

class FlatLoad {
public:
  /// `cars` chasing cars, `items` idle triggers and `particles` live particles around a player's car, placed
  /// with `seed` within distances scaled by `spread` (the square root of the load's share of the area).
  FlatLoad(int cars, int items, int particles, std::uint32_t seed, float spread = 1);
  ~FlatLoad();
  FlatLoad(const FlatLoad&) = delete;
  FlatLoad& operator=(const FlatLoad&) = delete;

  /// One frame of `seconds`: steer, move and pose every car, the physics steps the time owes, then the particles.
  void Frame(float seconds);
  const FlatTally& tally() const;
  /// Moving objects (car parts), casts, pairs and particle quads of the frames so far, per frame: the frame's
  /// units of work.
  double WorkPerFrame() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro_flat
