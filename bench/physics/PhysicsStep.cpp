// One physics step of a busy chase: car triggers that move every step, each casting two 3-unit sensor rays ahead
// and two ground rays down, among idle item triggers on flat ground. As in the game, the sensors' casts pass
// through the items' layer. Prints `name: value` lines from one run, the
// conditions interleaved (A B C D E, then E D C B A, ...) and timed in thread CPU time.
//
// Goals: ours_vs_bullet <= 1.3 (our step against the same queries written straight against Bullet),
// idle_ratio <= 1.2 (with the idle items against without them), scale_ratio <= 1.25 (2,000 cars against ten
// times 200), aabb_updates_per_mover <= 1.05.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CollisionWorld.h"

namespace {

namespace phys = platform::physics;

constexpr int kCars = 2000;
constexpr int kFewCars = 200;
constexpr int kItems = 20000;
constexpr float kArea = 1000.0f;    // units; items and cars share a square of this side
constexpr float kCarSpeed = 10.0f;  // units per second
constexpr float kStep = 0.02f;      // seconds
constexpr glm::vec3 kCarHalf{1.0f, 0.5f, 2.0f};
constexpr glm::vec3 kItemHalf{0.5f, 0.5f, 0.5f};
constexpr float kCarHeight = 0.6f;  // centre; the car rides 0.1 above the ground
constexpr int kGroundLayer = 8;
constexpr int kItemLayer = 9;
constexpr int kCarLayer = 10;
constexpr int kIgnoreRaysLayer = 2;
constexpr int kWarmUpSteps = 150;
constexpr int kStepsPerSample = 10;
constexpr int kRounds = 15;  // each round samples every condition twice, once in each order

// Counts only the calling thread's CPU time, so waiting and other processes don't inflate a
// sample.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A car drives round its own circle at constant speed.
struct CarPath {
  glm::vec3 centre;
  // The radius sets the turn rate: at 8 units a car turns 10 / 8 * 0.02 = 0.025 radians per step,
  // at 40 units 0.005, and both cover 0.2 units.
  float radius;
  float phase;  // radians

  struct Pose {
    glm::vec3 position, forward, right;
    glm::quat rotation;
  };
  // The pose comes straight from the step number instead of adding up moves, so no rounding error
  // builds up and scenes at the same step have their cars in the same places.
  Pose At(int step) const {
    const float angle = phase + kCarSpeed / radius * kStep * static_cast<float>(step);
    Pose pose;
    pose.position = centre + radius * glm::vec3(std::cos(angle), 0, std::sin(angle));
    pose.forward = {-std::sin(angle), 0, std::cos(angle)};
    pose.right = {pose.forward.z, 0, -pose.forward.x};
    // The yaw that turns +z onto the forward direction, hence x before z in atan2: forward (1, 0,
    // 0) gives 90 degrees.
    pose.rotation = glm::angleAxis(std::atan2(pose.forward.x, pose.forward.z), glm::vec3(0, 1, 0));
    return pose;
  }
};

struct Layout {
  std::vector<glm::vec3> items;
  std::vector<CarPath> cars;
};

// The fixed seed repeats the same layout. Braced initialisers run left to right, so the draws keep
// their order: x, z, then radius and phase for a car.
Layout MakeLayout() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> across(-0.5f * kArea, 0.5f * kArea);
  std::uniform_real_distribution<float> radius(8.0f, 40.0f);
  std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
  Layout layout;
  for (int i = 0; i < kItems; ++i) layout.items.push_back({across(random), kItemHalf.y, across(random)});
  for (int i = 0; i < kCars; ++i)
    layout.cars.push_back({{across(random), kCarHeight, across(random)}, radius(random), phase(random)});
  return layout;
}

// What a step found, to check that both sides did the same work.
struct Tally {
  long overlaps = 0;
  long rayHits = 0;
  long aabbUpdates = 0;
  long steps = 0;
};

// The four casts of a car, from the car's pose: two sensors ahead, the ground under it and one unit ahead.
template <typename Cast>
void CastCarRays(const CarPath::Pose& pose, Cast&& cast) {
  // The sensors start inside the car's own box. It reaches 2 units ahead of the centre, so a
  // 3-unit ray sees just 1 unit beyond the front.
  const glm::vec3 sensorBase = pose.position + glm::vec3(0, 0.2f, 0);
  cast(sensorBase + 0.5f * pose.right, pose.forward, 3.0f, false);
  cast(sensorBase - 0.5f * pose.right, pose.forward, 3.0f, false);
  cast(pose.position + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 20.0f, true);
  cast(pose.position + glm::vec3(0, 5, 0) + pose.forward, glm::vec3(0, -1, 0), 100.0f, true);
}

class OurScene {
public:
  OurScene(const Layout& layout, int cars, int items) : world_(kIgnoreRaysLayer) {
    // Casts without a mask of their own use this default, so bit 9 is cleared once here and not at
    // each sensor cast.
    world_.SetDefaultRayMask(world_.DefaultRayMask() & ~(1u << kItemLayer));
    phys::ColliderDesc ground;
    ground.shape = phys::Plane{0.0f};
    ground.layer = kGroundLayer;
    ground.owner = 1;
    world_.Add(ground, {});
    for (int i = 0; i < items; ++i) {
      phys::ColliderDesc item;
      item.shape = phys::Box{{0, 0, 0}, kItemHalf};
      item.layer = kItemLayer;
      item.trigger = true;
      // Owner numbers are kept apart by range: 1 for the ground, cars from 10 up to 2009, items
      // from 100000.
      item.owner = 100000 + static_cast<std::uint64_t>(i);
      world_.Add(item, phys::Pose{layout.items[i]});
    }
    for (int i = 0; i < cars; ++i) {
      phys::ColliderDesc car;
      car.shape = phys::Box{{0, 0, 0}, kCarHalf};
      car.layer = kCarLayer;
      car.trigger = true;
      car.owner = car.bodyOwner = 10 + static_cast<std::uint64_t>(i);
      const CarPath::Pose pose = layout.cars[i].At(0);
      cars_.push_back(world_.Add(car, {pose.position, pose.rotation}));
      paths_.push_back(layout.cars[i]);
    }
  }

  void Advance(Tally& tally) {
    ++step_;
    // All cars are moved before the world steps, so contacts and the rays below see one moment
    // rather than a mix of old and new places.
    for (size_t i = 0; i < cars_.size(); ++i) {
      const CarPath::Pose pose = paths_[i].At(step_);
      world_.SetPose(cars_[i], pose.position, pose.rotation);
    }
    for (const phys::Contact& contact : world_.Step()) tally.overlaps += contact.kind == phys::ContactKind::Stayed;
    tally.aabbUpdates += world_.LastStep().aabbUpdates;
    ++tally.steps;
    for (const CarPath& path : paths_)
      CastCarRays(path.At(step_), [&](glm::vec3 from, glm::vec3 direction, float length, bool ground) {
        const phys::RayResult hit = ground ? world_.RayCast(from, direction, length, 1u << kGroundLayer)
                                        : world_.RayCast(from, direction, length);
        tally.rayHits += hit.hit;
      });
  }

private:
  phys::CollisionWorld world_;
  std::vector<phys::ColliderId> cars_;
  std::vector<CarPath> paths_;
  int step_ = 0;
};

// The same queries written straight against Bullet: filter groups keep items and ground out of each other's
// pairs, only the cars' boxes are refreshed (unless `updateAll`, Bullet's default pipeline), and overlaps are
// read from the manifolds.
class BulletScene {
public:
  BulletScene(const Layout& layout, int cars, int items, bool updateAll)
      : world_(&dispatcher_, &broadphase_, &configuration_), updateAll_(updateAll) {
    // Bullet pairs two objects only if each one's mask accepts the other's group. Ground and items
    // accept only cars, so 20,000 resting items make no pairs among themselves, while cars, with
    // mask -1, accept every group.
    Add(ground_, btTransform::getIdentity(), kStaticFilter | kGroundBit, kCarBit);
    for (int i = 0; i < items; ++i)
      Add(itemShape_, btTransform(btQuaternion::getIdentity(), ToBullet(layout.items[i])), kStaticFilter | kItemBit,
          kCarBit);
    for (int i = 0; i < cars; ++i) {
      // The path has to be stored first, since TransformAt reads it.
      paths_.push_back(layout.cars[i]);
      cars_.push_back(Add(carShape_, TransformAt(i, 0), kCarBit, -1));
    }
  }

  void Advance(Tally& tally) {
    ++step_;
    for (size_t i = 0; i < cars_.size(); ++i) {
      cars_[i]->setWorldTransform(TransformAt(i, step_));
      // Items and ground never move, so the boxes they got when added stay right.
      if (!updateAll_) world_.updateSingleAabb(cars_[i]);
    }
    if (updateAll_) {
      world_.performDiscreteCollisionDetection();
    } else {
      // The order matters: pairs are found from the boxes refreshed above, and the dispatch then
      // fills the manifolds that the loop below reads.
      broadphase_.calculateOverlappingPairs(&dispatcher_);
      dispatcher_.dispatchAllCollisionPairs(broadphase_.getOverlappingPairCache(), world_.getDispatchInfo(),
                                            &dispatcher_);
    }
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
      bool touching = false;
      // A manifold can hold points that are close but still apart, so only a distance of 0 or less
      // counts, and at most once per manifold. A car's 0.1 gap to the ground adds nothing.
      for (int p = 0; p < manifold->getNumContacts(); ++p) touching |= manifold->getContactPoint(p).getDistance() <= 0;
      tally.overlaps += touching;
    }
    // With all boxes refreshed this is 1 + 20,000 + 2,000 = 22,001 a step, otherwise 2,000.
    tally.aabbUpdates += updateAll_ ? world_.getNumCollisionObjects() : static_cast<long>(cars_.size());
    ++tally.steps;
    for (size_t i = 0; i < cars_.size(); ++i)
      CastCarRays(paths_[i].At(step_), [&](glm::vec3 from, glm::vec3 direction, float length, bool ground) {
        const btVector3 start = ToBullet(from);
        const btVector3 end = ToBullet(from + direction * length);
        // Items carry the static bit as well as their own, so both must be cleared; with one left
        // they would pass the filter. The ground still passes by its own bit, but a level ray
        // never meets the level plane.
        SkipSelfRay ray(start, end, cars_[i], ground ? kGroundBit : ~(kItemBit | kStaticFilter));
        world_.rayTest(start, end, ray);
        tally.rayHits += ray.hasHit();
      });
  }

private:
  static constexpr int kStaticFilter = btBroadphaseProxy::StaticFilter;
  static constexpr int kGroundBit = 1 << kGroundLayer;
  static constexpr int kItemBit = 1 << kItemLayer;
  static constexpr int kCarBit = 1 << kCarLayer;

  static btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }

  struct SkipSelfRay : btCollisionWorld::ClosestRayResultCallback {
    SkipSelfRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, int mask)
        : ClosestRayResultCallback(from, to), self(self) {
      // The ground accepts only the car group, so a ray with another group would miss it.
      m_collisionFilterGroup = kCarBit;
      m_collisionFilterMask = mask;
      m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      // A proxy's client object is its collision object. Without this check the car's own box, in
      // which the sensor rays start, would be tested too.
      return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };

  // The objects are owned here, since the world keeps bare pointers. The returned pointer stays
  // valid as the vector grows, because only the unique_ptr moves. The shape is not copied and must
  // live as long as the object.
  btCollisionObject* Add(btCollisionShape& shape, const btTransform& transform, int group, int mask) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(transform);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world_.addCollisionObject(object.get(), group, mask);
    objects_.push_back(std::move(object));
    return objects_.back().get();
  }

  btTransform TransformAt(size_t car, int step) const {
    const CarPath::Pose pose = paths_[car].At(step);
    // btQuaternion takes w last, while glm's constructor takes it first.
    const btQuaternion rotation(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
    return btTransform(rotation, ToBullet(pose.position));
  }

  std::vector<std::unique_ptr<btCollisionObject>> objects_;  // outlive the world, which points at them
  btBoxShape carShape_{btVector3(kCarHalf.x, kCarHalf.y, kCarHalf.z)};
  btBoxShape itemShape_{btVector3(kItemHalf.x, kItemHalf.y, kItemHalf.z)};
  btStaticPlaneShape ground_{btVector3(0, 1, 0), 0};
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  // Declared after the configuration, dispatcher and broadphase whose addresses it takes, so that
  // they are built before it and destroyed after it.
  btCollisionWorld world_;
  std::vector<btCollisionObject*> cars_;
  std::vector<CarPath> paths_;
  bool updateAll_;
  int step_ = 0;
};

struct Condition {
  std::string name;
  std::function<void(Tally&)> advance;
  std::vector<double> samples;  // seconds per step
  Tally tally;
};

// Works on a copy, so the samples keep their order. The list must not be empty; with an even count
// it takes the upper middle value, the 16th of 30.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Print(const char* name, double value) { std::printf("%s: %.3f\n", name, value); }

}  // namespace

int main() {
  const Layout layout = MakeLayout();
  OurScene ours(layout, kCars, kItems);
  BulletScene bullet(layout, kCars, kItems, false);
  BulletScene bulletUpdateAll(layout, kCars, kItems, true);
  OurScene oursNoItems(layout, kCars, 0);
  OurScene oursFewCars(layout, kFewCars, kItems);

  std::vector<Condition> conditions;
  conditions.push_back({"ours", [&](Tally& t) { ours.Advance(t); }, {}, {}});
  conditions.push_back({"bullet", [&](Tally& t) { bullet.Advance(t); }, {}, {}});
  conditions.push_back({"ours_no_items", [&](Tally& t) { oursNoItems.Advance(t); }, {}, {}});
  conditions.push_back({"ours_200_cars", [&](Tally& t) { oursFewCars.Advance(t); }, {}, {}});
  conditions.push_back({"bullet_update_all", [&](Tally& t) { bulletUpdateAll.Advance(t); }, {}, {}});

  // Brings every scene to step 150 before timing, with the counts thrown away, so first
  // allocations and cold caches stay out of the samples.
  for (Condition& condition : conditions) {
    Tally ignored;
    for (int i = 0; i < kWarmUpSteps; ++i) condition.advance(ignored);
  }
  auto sample = [](Condition& condition) {
    const double start = ThreadSeconds();
    for (int i = 0; i < kStepsPerSample; ++i) condition.advance(condition.tally);
    condition.samples.push_back((ThreadSeconds() - start) / kStepsPerSample);
  };
  for (int round = 0; round < kRounds; ++round) {
    // Running forward and then backward gives each condition the same average place in a round, so
    // a steady drift in machine speed cancels out. Each condition also takes equally many timed
    // steps, 15 * 2 * 10 = 300.
    for (Condition& condition : conditions) sample(condition);
    for (auto it = conditions.rbegin(); it != conditions.rend(); ++it) sample(*it);
  }

  // The index follows the push_back calls above: 0 ours, 1 bullet, 2 no items, 3 few cars, 4
  // update all. Reordering them changes what is printed.
  auto micros = [&](int index) { return 1e6 * Median(conditions[index].samples); };
  auto perStep = [&](int index, long Tally::*field) {
    const Tally& tally = conditions[index].tally;
    return static_cast<double>(tally.*field) / static_cast<double>(tally.steps);
  };
  std::printf("cars: %d\nidle_items: %d\narea_side: %.0f\nsamples_per_condition: %d\nsteps_per_sample: %d\n",
              kCars, kItems, kArea, 2 * kRounds, kStepsPerSample);
  Print("ours_step_us", micros(0));
  Print("bullet_step_us", micros(1));
  Print("ours_vs_bullet", micros(0) / micros(1));
  Print("bullet_update_all_step_us", micros(4));
  Print("ours_no_items_step_us", micros(2));
  Print("idle_ratio", micros(0) / micros(2));
  Print("ours_200_cars_step_us", micros(3));
  // There are 2000 / 200 = 10 times the cars, so 1.0 means the same cost per car in both; above 1
  // it grows with the number of cars.
  Print("scale_ratio", micros(0) / (10.0 * micros(3)));
  // Dividing by the cars gives 1.0 when a step refreshes one box per car and none for the items.
  Print("aabb_updates_per_mover", perStep(0, &Tally::aabbUpdates) / kCars);
  Print("overlaps_per_step_ours", perStep(0, &Tally::overlaps));
  Print("overlaps_per_step_bullet", perStep(1, &Tally::overlaps));
  Print("ray_hits_per_step_ours", perStep(0, &Tally::rayHits));
  Print("ray_hits_per_step_bullet", perStep(1, &Tally::rayHits));
  return 0;
}
