/*
 * Advances the chasing cars frame by frame and records what they hit and touch. In a frame each
 * car senses, steers, moves and writes its matrices and solid, then the car grid is rebuilt, the
 * owed physics steps collect touching pairs through both grids, and the particles run. One index
 * order ties the arrays together: solid i is car i, and the items follow from cars_.size().
 * Threads write only to their own cars' entries or their own pair list, and shared tallies are
 * summed after each split loop, which keeps the results independent of the thread count.
 */
#include "bound/BoundLoad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velkaro_bound {
namespace {

using velkaro_flat::Car;
using velkaro_flat::Forward;
using velkaro_flat::kParts;
using velkaro_flat::Solid;

using velkaro_flat::kCarBit;
using velkaro_flat::kObstacleBit;
constexpr std::uint32_t kNone = ~std::uint32_t(0);

// Applies `b` first, then `a`. The unstored last row is 0 0 0 1, so a's offset is added once:
// offsets of 5 and 2 along x give 2 + 5 = 7.
Affine Times(const Affine& a, const Affine& b) {
  Affine c;
  for (int i = 0; i < 3; ++i) {
    const glm::vec4& r = a.rows[size_t(i)];
    c.rows[size_t(i)] = r.x * b.rows[0] + r.y * b.rows[1] + r.z * b.rows[2] + glm::vec4(0, 0, 0, r.w);
  }
  return c;
}

// Turned `degrees` about the up axis, then moved to `at`.
Affine YawAt(float degrees, glm::vec3 at) {
  // Positive angles turn +z towards +x: 90 degrees takes (0, 0, 1) to (1, 0, 0).
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  Affine m;
  m.rows = {glm::vec4{c, 0, s, at.x}, glm::vec4{0, 1, 0, at.y}, glm::vec4{-s, 0, c, at.z}};
  return m;
}

Affine Pitch(float degrees) {
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  Affine m;
  m.rows = {glm::vec4{1, 0, 0, 0}, glm::vec4{0, c, -s, 0}, glm::vec4{0, s, c, 0}};
  return m;
}

glm::vec3 Offset(const Affine& m) { return {m.rows[0].w, m.rows[1].w, m.rows[2].w}; }

// Half the ground-plane box around a yaw-only solid.
glm::vec2 GroundHalf(const Solid& s) {
  // The result's y is the extent along z. A box with half sizes 1 by 2 gives (1, 2) unturned and
  // (2, 1) at 90 degrees.
  if (s.radius > 0) return {s.radius, s.radius};
  const float c = std::abs(s.cosYaw), n = std::abs(s.sinYaw);
  return {c * s.half.x + n * s.half.z, n * s.half.x + c * s.half.z};
}

bool GroundBoxesMeet(const Solid& a, glm::vec2 aHalf, const Solid& b) {
  const glm::vec2 bHalf = GroundHalf(b);
  return std::abs(a.centre.x - b.centre.x) <= aHalf.x + bHalf.x && std::abs(a.centre.z - b.centre.z) <= aHalf.y + bHalf.y;
}

// The lower index fills the high half, so sorting keys sorts by lower index, then by the other: 7
// and 3 give 3 << 32 | 7 in either order.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return std::uint64_t(std::min(a, b)) << 32 | std::max(a, b); }

template <class T>
void Hash(std::uint64_t& h, const std::vector<T>& values) {
  // Works on raw bytes, so 0.0 and -0.0 hash differently, and padding inside T would count as
  // well.
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  for (size_t i = 0; i < values.size() * sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}

}  // namespace

BoundLoad::BoundLoad(int carCount, int itemCount, int particleCount, std::uint32_t seed, int threads, float spread)
    : BoundLoad(velkaro_flat::PlaceLoad(carCount, itemCount, seed, spread), particleCount, seed, threads, spread) {}

// The sizes read cars_ after it was moved in, which relies on the fields' declaration order: cars_
// has to stay ahead of the arrays sized from it.
BoundLoad::BoundLoad(velkaro_flat::FlatLayout layout, int particleCount, std::uint32_t seed, int threads, float spread)
    : threads_(threads), particles_(particleCount, velkaro_flat::kItemFarthest * spread, seed),
      cars_(std::move(layout.cars)), solids_(std::move(layout.solids)), hits_(cars_.size() * 2),
      castsOf_(cars_.size()), local_(cars_.size() * kParts), instances_(cars_.size() * kParts + layout.itemYaws.size()) {
  for (size_t i = 0; i < cars_.size(); ++i)
    for (int part = 1; part < kParts; ++part) local_[i * kParts + size_t(part)].rows[1].w = 0.1f * float(part);
  // Written once, behind the cars' parts, because nothing moves an item later.
  for (size_t i = 0; i < layout.itemYaws.size(); ++i)
    instances_[cars_.size() * kParts + i] = YawAt(layout.itemYaws[i], solids_[cars_.size() + i].centre);
  items_.Build(std::span(solids_).subspan(cars_.size()), std::uint32_t(cars_.size()));
  // Pose puts each car's solid in place, so it has to run before the first grid is built from
  // them.
  for (size_t i = 0; i < cars_.size(); ++i) Pose(i);
  carGrid_.Build(std::span(solids_).first(cars_.size()), 0);
}

BoundHit BoundLoad::Cast(glm::vec3 from, glm::vec3 dir, float length, std::uint32_t self) const {
  const glm::vec3 to = from + dir * length;
  BoundHit best;
  auto test = [&](std::uint32_t index, const Solid& solid) {
    if (index == self) return;
    const float t = RayDistance(solid, from, dir, length);
    // Grid cells don't come in index order, so equal distances go to the lower index, as in
    // CastAll. Without the kNoHit test a missed solid would tie with the empty `best` and be
    // recorded as a hit.
    if (t < best.distance || (t == best.distance && t != kNoHit && index < best.solid)) best = {index, t};
  };
  const float minX = std::min(from.x, to.x), maxX = std::max(from.x, to.x);
  const float minZ = std::min(from.z, to.z), maxZ = std::max(from.z, to.z);
  items_.ForEachNear(minX, minZ, maxX, maxZ, test);
  carGrid_.ForEachNear(minX, minZ, maxX, maxZ, test);
  return best;
}

BoundHit BoundLoad::CastAll(glm::vec3 from, glm::vec3 dir, float length, std::uint32_t self) const {
  BoundHit best;
  for (std::uint32_t i = 0; i < solids_.size(); ++i) {
    if (i == self) continue;
    const float t = RayDistance(solids_[i], from, dir, length);
    if (t < best.distance) best = {i, t};
  }
  return best;
}

// The two sensors, the right one first; the left one looks only when the right one sees nothing to avoid.
void BoundLoad::Sense(size_t index) {
  using namespace velkaro_flat;
  Car& car = cars_[index];
  const glm::vec3 forward = Forward(car.yaw);
  const glm::vec3 right{forward.z, 0, -forward.x};
  const glm::vec3 base = car.position + glm::vec3(0, kSensorHeight, 0);
  auto avoids = [&](BoundHit hit) {
    return hit.solid != kNone && (solids_[hit.solid].bit & (kCarBit | kObstacleBit)) != 0;
  };
  BoundHit& first = hits_[2 * index];
  BoundHit& second = hits_[2 * index + 1];
  first = Cast(base + right * (0.5f * kSensorSpread), forward, kSensorLength, std::uint32_t(index));
  // Clears last frame's hit, which would otherwise be counted and hashed again when the left
  // sensor doesn't look.
  second = {};
  castsOf_[index] = 1;
  if (avoids(first)) {
    car.steer = -1;
    return;
  }
  castsOf_[index] = 2;
  second = Cast(base - right * (0.5f * kSensorSpread), forward, kSensorLength, std::uint32_t(index));
  if (avoids(second)) {
    car.steer = 1;
    return;
  }
  const glm::vec3 toTarget = player_ - car.position;
  const float along = glm::dot(forward, toTarget), side = glm::dot(right, toTarget);
  const float angle = glm::degrees(std::atan2(std::abs(side), along));
  // The angle has lost its side, so the sign of `side` restores it: 1 is right, -1 left. A player
  // exactly behind gives 180 degrees but side 0, and the car drives straight on.
  car.steer = angle > car.chaseAngle ? float((side > 0) - (side < 0)) : 0.0f;
}

void BoundLoad::Move(size_t index, float seconds) {
  using namespace velkaro_flat;
  Car& car = cars_[index];
  // Turns before advancing, so this frame's steering already bends this frame's path.
  car.yaw += car.steer * kTurnRate * seconds;
  car.position += Forward(car.yaw) * (car.speed * seconds);
  car.spin += kWheelSpin * seconds;
}

// World matrices top-down into the instance buffer, and the trigger box where the car now is.
void BoundLoad::Pose(size_t index) {
  using namespace velkaro_flat;
  const Car& car = cars_[index];
  const size_t first = index * kParts;
  const Affine spin = Pitch(car.spin);
  for (size_t w = 0; w < kWheels.size(); ++w) {
    const size_t wheel = first + size_t(kWheels[w]);
    // YawAt replaces the whole matrix, so the wheel's offset is read back from the old one first.
    if (w < size_t(kFrontWheels)) local_[wheel] = YawAt(car.steer * kWheelSteer, Offset(local_[wheel]));
    local_[wheel + 1] = spin;
  }
  local_[first] = YawAt(car.yaw, car.position);
  instances_[first] = local_[first];
  // Needs each parent at a lower part number than its children; otherwise the product would use
  // last frame's parent matrix.
  for (size_t part = 1; part < size_t(kParts); ++part)
    instances_[first + part] = Times(instances_[first + size_t(kParent[part])], local_[first + part]);

  Solid& solid = solids_[index];
  solid.centre = car.position + glm::vec3(0, kCarBoxHeight, 0);
  solid.cosYaw = std::cos(glm::radians(car.yaw));
  solid.sinYaw = std::sin(glm::radians(car.yaw));
}

// Appends the car's touching pairs with items and with cars of a higher index, in key order; returns the
// pairs it tested.
std::uint64_t BoundLoad::CarPairs(size_t index, std::vector<std::uint64_t>& into) const {
  const Solid& car = solids_[index];
  const glm::vec2 half = GroundHalf(car);
  // `into` already holds earlier cars' pairs. Sorting from here on is enough, since their keys
  // start with lower indices.
  const size_t start = into.size();
  std::uint64_t tested = 0;
  auto test = [&](std::uint32_t other, const Solid& solid) {
    // Skips the car itself and lower-numbered cars, which report the shared pair themselves.
    if (other <= index || !GroundBoxesMeet(car, half, solid)) return;
    ++tested;
    if (velkaro_flat::Touch(car, solid)) into.push_back(PairKey(std::uint32_t(index), other));
  };
  const float minX = car.centre.x - half.x, maxX = car.centre.x + half.x;
  const float minZ = car.centre.z - half.y, maxZ = car.centre.z + half.y;
  carGrid_.ForEachNear(minX, minZ, maxX, maxZ, test);
  items_.ForEachNear(minX, minZ, maxX, maxZ, test);
  std::sort(into.begin() + long(start), into.end());
  return tested;
}

std::vector<std::uint64_t> BoundLoad::PairsOfAll() const {
  std::vector<std::uint64_t> all;
  for (std::uint32_t i = 0; i < cars_.size(); ++i) {
    // The loops produce the keys in ascending order, so no sort is needed.
    for (std::uint32_t j = i + 1; j < solids_.size(); ++j) {
      if (velkaro_flat::Touch(solids_[i], solids_[j])) all.push_back(PairKey(i, j));
    }
  }
  return all;
}

// Every car's pairs, the cars split between the threads; each part keeps its cars in order, so the parts one
// after the other are the sorted list of the step.
void BoundLoad::PhysicsStep() {
  threads_.Run(cars_.size(), [&](size_t begin, size_t end) {
    // The range that starts at 0 fills the first list, another range the second; a third range
    // would overwrite the second's pairs.
    const size_t part = begin == 0 ? 0 : 1;
    partPairs_[part].clear();
    partTested_[part] = 0;
    for (size_t i = begin; i < end; ++i) partTested_[part] += CarPairs(i, partPairs_[part]);
  });
  previous_.swap(pairs_);
  pairs_.clear();
  for (size_t part = 0; part < partPairs_.size(); ++part) {
    pairs_.insert(pairs_.end(), partPairs_[part].begin(), partPairs_[part].end());
    tally_.pairsTested += partTested_[part];
  }
  Merge();
  ++tally_.steps;
}

// Entered, stayed and exited pairs: one walk over the step's and the previous step's sorted lists.
void BoundLoad::Merge() {
  size_t i = 0, j = 0;
  // Both lists must be sorted and free of duplicates. From {3, 5} to {5, 8}, 3 exits, 5 stays and
  // 8 enters; on the first step every pair enters.
  while (i < pairs_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < pairs_.size() && pairs_[i] < previous_[j])) {
      ++tally_.entered;
      ++i;
    } else if (i == pairs_.size() || previous_[j] < pairs_[i]) {
      ++tally_.exited;
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  tally_.overlaps += pairs_.size();
}

void BoundLoad::Frame(float seconds) {
  time_ += seconds;
  player_ = glm::vec3(20 * std::sin(0.3f * time_), 0, velkaro_flat::kPlayerSpeed * time_);
  // Each car senses against the car grid of the last frame, then moves and poses only itself.
  threads_.Run(cars_.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      Sense(i);
      Move(i, seconds);
      Pose(i);
    }
  });
  for (const BoundHit& hit : hits_) tally_.castHits += hit.solid != kNone;
  for (std::uint8_t casts : castsOf_) tally_.casts += casts;
  // Rebuilt before the steps so that they find pairs at the new poses; the next frame's sensors
  // use the same grid.
  carGrid_.Build(std::span(solids_).first(cars_.size()), 0);
  tally_.matrices += cars_.size() * kParts;
  owed_ += seconds;
  // With steps of 0.02 s, a first frame of 1/60 s runs none; the second brings 0.033 s, runs one
  // and carries 0.013 s over.
  for (; owed_ >= velkaro_flat::kStep; owed_ -= velkaro_flat::kStep) PhysicsStep();
  particles_.Frame(seconds, threads_);
  tally_.quads += particles_.quads().size();
  ++tally_.frames;
}

double BoundLoad::WorkPerFrame() const {
  if (tally_.frames == 0) return 0;
  return double(tally_.matrices + tally_.casts + tally_.pairsTested + tally_.quads) / double(tally_.frames);
}

std::uint64_t BoundLoad::Digest() const {
  std::uint64_t h = 14695981039346656037ull;
  Hash(h, cars_);
  Hash(h, instances_);
  Hash(h, hits_);
  Hash(h, pairs_);
  Hash(h, particles_.quads());
  return h;
}

}  // namespace velkaro_bound
