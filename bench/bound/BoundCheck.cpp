/*
 * Runs two loads of the same seed side by side, one on a single thread and one on two, and
 * compares their digests after each frame. Every kCheckEvery frames it also sets the two-thread
 * load's grid answers against brute force, for random rays and for the pairs of the last step. A
 * separate pass then tests RayDistance alone on solids of its own. The passes draw from one
 * generator in a fixed order, so changing one changes the rays of those after it.
 */
#include "bound/BoundCheck.h"
#include "bound/BoundLoad.h"
#include "bound/RayTests.h"

#include <cstdio>
#include <random>

namespace velkaro_bound {
namespace {

using velkaro_flat::Solid;

constexpr float kFrame = 1.0f / 60.0f;
// Must be at least kCheckEvery: with fewer frames no ray is compared, `hits` stays 0 and CheckLoad
// returns false.
constexpr int kFrames = 90;
constexpr int kCheckEvery = 30;       // frames
constexpr int kRaysPerCheck = 8000;   // three checks: 24,000 rays
constexpr int kMarchedRays = 4000;
constexpr float kMarchStep = 1e-3f;   // units
constexpr float kSlack = 2e-3f;       // units a marched point may lie outside a surface and still count

// A positive `grow` moves the surface outwards, a negative one inwards. The ball branch squares
// the sum, so the radius has to exceed the shrinkage, as 0.3 does against kSlack.
bool Inside(const Solid& s, glm::vec3 p, float grow) {
  if (s.radius > 0) {
    const glm::vec3 d = p - s.centre;
    return glm::dot(d, d) <= (s.radius + grow) * (s.radius + grow);
  }
  const glm::vec3 local = glm::abs(velkaro_flat::Local(s, p));
  return local.x <= s.half.x + grow && local.y <= s.half.y + grow && local.z <= s.half.z + grow;
}

glm::vec3 RandomDirection(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(-1, 1);
  const glm::vec3 d{unit(random), 0.3f * unit(random), unit(random)};
  // A draw too close to zero has no usable direction, so it becomes +x.
  return glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec3(1, 0, 0);
}

// A ray near a random solid of the load, from a random car (which it must not see) or from none.
struct Ray {
  glm::vec3 from, dir;
  float length;
  std::uint32_t self;
};
Ray RandomRay(const BoundLoad& load, std::mt19937& random) {
  const auto& solids = load.solids();
  const Solid& near = solids[std::uniform_int_distribution<size_t>(0, solids.size() - 1)(random)];
  std::uniform_real_distribution<float> offset(-5, 5);
  Ray ray;
  ray.from = near.centre + glm::vec3(offset(random), 0.2f * offset(random), offset(random));
  ray.dir = RandomDirection(random);
  ray.length = std::uniform_real_distribution<float>(0.5f, 8)(random);
  const bool fromCar = random() % 2 == 0;
  ray.self = fromCar ? std::uint32_t(random() % std::uint32_t(load.carCount())) : ~std::uint32_t(0);
  return ray;
}

// Grid against brute force: random rays, then the touching pairs of the last step.
int CompareWithBruteForce(const BoundLoad& load, std::mt19937& random, int& hits) {
  int differences = 0;
  for (int i = 0; i < kRaysPerCheck; ++i) {
    const Ray ray = RandomRay(load, random);
    const BoundHit grid = load.Cast(ray.from, ray.dir, ray.length, ray.self);
    const BoundHit all = load.CastAll(ray.from, ray.dir, ray.length, ray.self);
    // Counted from brute force, so a grid that finds nothing shows up as differences, not as a
    // load without hits.
    hits += all.solid != ~std::uint32_t(0);
    // Exact equality works because both sides call RayDistance with the same arguments and settle
    // ties for the lower index.
    if (grid == all) continue;
    if (++differences <= 5)
      std::printf("ray from (%g %g %g): grid hit %u at %g, brute force %u at %g\n", ray.from.x, ray.from.y, ray.from.z,
                  grid.solid, grid.distance, all.solid, all.distance);
  }
  // Both lists are in key order, so they compare directly. This needs a step in the frame just
  // run: PairsOfAll tests the solids where they are now, while pairs() dates from the last step.
  if (load.pairs() != load.PairsOfAll()) {
    std::printf("pairs: the grids found %zu, brute force %zu\n", load.pairs().size(), load.PairsOfAll().size());
    ++differences;
  }
  return differences;
}

// The exact test against marching along the ray in steps of kMarchStep, with solids of random shape and yaw.
int CompareWithMarching(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0, 1);
  int differences = 0;
  for (int i = 0; i < kMarchedRays; ++i) {
    Solid s;
    const float yaw = 6.2831853f * unit(random);
    s.cosYaw = std::cos(yaw);
    s.sinYaw = std::sin(yaw);
    if (i % 2 == 0) s.radius = 0.3f + 1.5f * unit(random);
    else s.half = glm::vec3(0.2f) + 1.5f * glm::vec3(unit(random), unit(random), unit(random));
    const glm::vec3 from = 4.0f * glm::vec3(2 * unit(random) - 1, 0.5f * (2 * unit(random) - 1), 2 * unit(random) - 1);
    const glm::vec3 dir = glm::normalize(-from + glm::vec3(unit(random), unit(random), unit(random)) - 0.5f);
    const float length = 1 + 7 * unit(random);
    const float t = RayDistance(s, from, dir, length);
    if (Inside(s, from, kSlack)) {
      // From inside no hit; from within the slack of the surface either answer stands.
      if (Inside(s, from, -kSlack) && t != kNoHit && ++differences <= 5) std::printf("exact ray test from inside: %g\n", t);
      // Marching from deep inside would report a hit at distance 0 where the exact test reports
      // none, so these rays skip the comparison below.
      continue;
    }
    float firstInside = kNoHit;
    for (float d = 0; d <= length; d += kMarchStep) {
      if (Inside(s, from + dir * d, -kSlack)) {
        firstInside = d;
        break;
      }
    }
    // A hit must lie on the solid within the slack, and marching must not have been inside more
    // than two steps (0.002) before it: for t = 3, a first inside at 2.9 fails and one at 3.004
    // passes. A graze no deeper than the slack leaves firstInside at kNoHit and passes too.
    const bool agrees = t == kNoHit ? firstInside == kNoHit
                                    : Inside(s, from + dir * t, kSlack) && !(firstInside < t - 2 * kMarchStep);
    if (agrees) continue;
    if (++differences <= 5) std::printf("exact ray test: %g, marching: first inside at %g\n", t, firstInside);
  }
  return differences;
}

}  // namespace

bool CheckLoad(int cars, int items, int particles) {
  // Only the thread count differs, so a differing digest comes from how the work was split.
  BoundLoad one(cars, items, particles, 7, 1), two(cars, items, particles, 7, 2);
  std::mt19937 random(11);
  int threadDifferences = 0, gridDifferences = 0, hits = 0, rays = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    one.Frame(kFrame);
    two.Frame(kFrame);
    if (one.Digest() != two.Digest() && ++threadDifferences <= 5) std::printf("frame %d: two threads differ\n", frame);
    if (frame % kCheckEvery == 0) {
      gridDifferences += CompareWithBruteForce(two, random, hits);
      rays += kRaysPerCheck;
    }
  }
  const int marchDifferences = CompareWithMarching(random);
  const BoundTally& tally = one.tally();
  std::printf("rays: %d, of which hit: %d, differing from brute force: %d\n", rays, hits, gridDifferences);
  std::printf("exact ray tests against marching: %d, differing: %d\n", kMarchedRays, marchDifferences);
  std::printf("frames with two threads differing from one: %d of %d\n", threadDifferences, kFrames);
  std::printf("sensor hits: %llu of %llu casts, overlaps per step: %.4g\n", (unsigned long long)tally.castHits,
              (unsigned long long)tally.casts, double(tally.overlaps) / double(tally.steps));
  // A check that saw no hits or no pairs compared nothing.
  const bool meaningful = hits > rays / 20 && tally.castHits > 0 && tally.overlaps > 0 && tally.entered > 0 && tally.exited > 0;
  if (!meaningful) std::printf("the load produced too few hits or pairs to check\n");
  // A thin load fails instead of passing: of 24,000 rays more than 1,200 must hit.
  return meaningful && gridDifferences == 0 && marchDifferences == 0 && threadDifferences == 0;
}

}  // namespace velkaro_bound
