#pragma once
// The stress scene's full-load work as a purpose-built program, the lower bound the game's frame is measured
// against: 2,000 chasing cars of 16 parts and 20,000 idle items and obstacles, with
//   - the items in a uniform grid (2-unit cells) built once, the cars sorted into one by a counting sort each
//     frame (CellGrid.h);
//   - the nearest hit of each car's two sensor rays against items, obstacles and other cars, exact (RayTests.h);
//   - trigger pairs at 50 steps per second from the grids, exact, reported as entered, stayed and exited by
//     merging with the previous step's sorted list;
//   - world matrices as 3×4 products top-down into one instance buffer;
//   - the live hit-effect particles as arrays (BoundParticles.h).
// Casts, pair tests, matrices and particles split between two threads when asked, with the same bits as one.
#include "bound/BoundParticles.h"
#include "bound/CellGrid.h"
#include "bound/RayTests.h"
#include "bound/TwoThreads.h"
#include "flat/FlatLayout.h"
#include "flat/FlatScene.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkaro_bound {

/// What the frames so far did, to show that the work is the stress scene's.
struct BoundTally {
  std::uint64_t frames = 0;
  std::uint64_t steps = 0;        // physics steps
  std::uint64_t casts = 0;        // sensor rays
  std::uint64_t castHits = 0;
  std::uint64_t pairsTested = 0;  // pairs whose ground boxes overlap, given the exact test
  std::uint64_t overlaps = 0;     // pairs touching, per step
  std::uint64_t entered = 0;
  std::uint64_t exited = 0;
  std::uint64_t matrices = 0;     // world matrices written to the instance buffer
  std::uint64_t quads = 0;        // particle quads written to the quad stream
};

/// A world matrix without its constant last row: three rows of four.
struct Affine {
  std::array<glm::vec4, 3> rows{glm::vec4{1, 0, 0, 0}, glm::vec4{0, 1, 0, 0}, glm::vec4{0, 0, 1, 0}};
};

/// The nearest hit of one ray: the solid's index (cars first, then items) and the distance along the ray.
struct BoundHit {
  std::uint32_t solid = ~std::uint32_t(0);
  float distance = kNoHit;
  bool operator==(const BoundHit&) const = default;
};

class BoundLoad {
public:
  /// `cars` chasing cars, `items` idle triggers and `particles` live particles around a player's car, placed
  /// with `seed` within distances scaled by `spread` (the square root of the load's share of the area);
  /// loops split by `threads` (1 or 2).
  BoundLoad(int cars, int items, int particles, std::uint32_t seed, int threads, float spread = 1);

  /// One frame of `seconds`: casts, steering, moving and posing every car, the physics steps the time owes,
  /// then the particles.
  void Frame(float seconds);
  const BoundTally& tally() const { return tally_; }
  /// Moving objects (car parts), casts, tested pairs and live particles of the frames so far, per frame.
  double WorkPerFrame() const;
  /// A hash of everything the frames produced: poses, instance matrices, hits, pairs and particle quads.
  std::uint64_t Digest() const;

  /// The nearest hit of a ray through the grids, and the same over every solid, skipping `self` (or none).
  BoundHit Cast(glm::vec3 from, glm::vec3 dir, float length, std::uint32_t self) const;
  BoundHit CastAll(glm::vec3 from, glm::vec3 dir, float length, std::uint32_t self) const;
  /// The touching pairs of the last step (lower index first, sorted), and the same from every pair of solids.
  const std::vector<std::uint64_t>& pairs() const { return pairs_; }
  std::vector<std::uint64_t> PairsOfAll() const;
  const std::vector<velkaro_flat::Solid>& solids() const { return solids_; }
  int carCount() const { return int(cars_.size()); }

private:
  BoundLoad(velkaro_flat::FlatLayout layout, int particles, std::uint32_t seed, int threads, float spread);
  void Sense(size_t car);
  void Move(size_t car, float seconds);
  void Pose(size_t car);
  std::uint64_t CarPairs(size_t car, std::vector<std::uint64_t>& into) const;
  void PhysicsStep();
  void Merge();

  TwoThreads threads_;
  BoundParticles particles_;
  std::vector<velkaro_flat::Car> cars_;
  std::vector<velkaro_flat::Solid> solids_;  // cars first, then items
  std::vector<BoundHit> hits_;               // two per car, this frame's
  std::vector<std::uint8_t> castsOf_;        // sensors each car cast this frame
  std::vector<Affine> local_;                // kParts per car
  std::vector<Affine> instances_;            // kParts per car, then one per item
  CellGrid items_{2};
  CellGrid carGrid_{4};
  std::array<std::vector<std::uint64_t>, 2> partPairs_;  // each thread's, in car order
  std::array<std::uint64_t, 2> partTested_{};
  std::vector<std::uint64_t> pairs_, previous_;
  glm::vec3 player_{0};
  float time_ = 0;
  float owed_ = 0;
  BoundTally tally_;
};

}  // namespace velkaro_bound
