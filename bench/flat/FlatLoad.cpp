/*
 * Runs the load on a Bullet collision world used only for finding things: rays for the sensors and
 * broadphase pairs for the triggers, with no contact response. The constructor places everything,
 * lets the broadphase settle and clears the tally. Each frame then steers all cars, moves and
 * poses them, runs the physics steps owed and advances the particles. An object's user index leads
 * from Bullet back to its entry in the solids array, so both must keep the same order: cars, then
 * items.
 */
#include "flat/FlatLoad.h"
#include "flat/FlatLayout.h"
#include "flat/FlatParticles.h"
#include "flat/FlatScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace velkaro_flat {
namespace {

constexpr int kStagesToSettle = 4;  // broadphase steps until idle boxes sit in the static tree

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }

// The nearest hit of a sensor, skipping the car's own box. The ray casts as a car does, so that it passes the
// items' and obstacles' masks (the car bit) as the game's sensors do.
struct SensorRay final : btCollisionWorld::ClosestRayResultCallback {
  SensorRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {
    m_collisionFilterGroup = kCarBit;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The sensor starts from the car itself, so without the first test its own box could be the
    // nearest hit.
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

}  // namespace

struct FlatLoad::Impl {
  // Delegates so that the whole layout exists before the members that take their sizes from it are
  // initialised.
  Impl(int carCount, int itemCount, int particleCount, std::uint32_t seed, float spread)
      : Impl(PlaceLoad(carCount, itemCount, seed, spread), particleCount, seed, spread) {}

  // Members are initialised in the order of their declaration: cars must be declared before
  // bodies, which takes its size from the moved-in vector. The item yaws are not moved, as the
  // loop below still reads them.
  Impl(FlatLayout layout, int particleCount, std::uint32_t seed, float spread)
      : particles(particleCount, kItemFarthest * spread, seed), cars(std::move(layout.cars)), bodies(cars.size()),
        items(layout.itemYaws.size()), solids(std::move(layout.solids)), local(cars.size() * kParts, glm::mat4(1)),
        instances(cars.size() * kParts + items.size(), glm::mat4(1)) {
    const int carCount = int(cars.size());
    for (int i = 0; i < carCount; ++i) {
      // Cars accept every group while items accept only the car bit, so two items never form a
      // pair.
      Place(bodies[size_t(i)], carShape, i, kCarBit, -1);
      for (int part = 1; part < kParts; ++part)
        local[size_t(i) * kParts + size_t(part)] = glm::translate(glm::mat4(1), glm::vec3(0, 0.1f * float(part), 0));
    }
    for (size_t i = 0; i < items.size(); ++i) {
      const Solid& solid = solids[size_t(carCount) + i];
      const bool obstacle = solid.bit == kObstacleBit;
      btCollisionObject& object = items[i];
      // Set before Place, because adding an object to the world takes its bounding box from the
      // transform. Cars are added at the origin instead and moved by the Pose loop below.
      object.setWorldTransform(
          btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(layout.itemYaws[i])), ToBullet(solid.centre)));
      Place(object, obstacle ? static_cast<btCollisionShape&>(obstacleShape) : itemShape, carCount + int(i),
            solid.bit | btBroadphaseProxy::StaticFilter, kCarBit);
      instances[size_t(carCount) * kParts + i] = glm::translate(glm::mat4(1), solid.centre);
    }
    for (int i = 0; i < carCount; ++i) Pose(i);
    // As the game's collision world does: moving boxes reach ahead of their motion, and the tree of boxes that
    // stopped moving (the items, after a few steps) is built top-down once they are in it.
    broadphase.setVelocityPrediction(1);
    broadphase.m_fupdates = 0;
    for (int i = 0; i < kStagesToSettle; ++i) PhysicsStep();
    broadphase.m_sets[1].optimizeTopDown();
    // Drops the matrices and steps counted during setup, so that the averages cover frames only.
    tally = {};
  }

  // Members are destroyed in reverse order, the object vectors before the world that points into
  // them, so the objects are taken out first.
  ~Impl() {
    for (btCollisionObject& body : bodies) world.removeCollisionObject(&body);
    for (btCollisionObject& item : items) world.removeCollisionObject(&item);
  }

  void Place(btCollisionObject& object, btCollisionShape& shape, int solid, int group, int mask) {
    object.setCollisionShape(&shape);
    object.setUserIndex(solid);
    object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addCollisionObject(&object, group, mask);
  }

  // The object a sensor sees decides only when it is a car or an obstacle.
  bool SensorSeesObstacle(int car, glm::vec3 from, glm::vec3 forward) {
    const btVector3 start = ToBullet(from), end = ToBullet(from + forward * kSensorLength);
    SensorRay ray(start, end, &bodies[size_t(car)]);
    world.rayTest(start, end, ray);
    ++tally.casts;
    if (!ray.hasHit()) return false;
    ++tally.castHits;
    // Only the nearest hit is looked at: an item in front of an obstacle gives false, though it
    // was counted as a hit.
    return (solids[size_t(ray.m_collisionObject->getUserIndex())].bit & (kCarBit | kObstacleBit)) != 0;
  }

  // Casts the right sensor first and the left one only if the right sees nothing to avoid, so a
  // car costs one or two casts. With both sides blocked it turns left.
  void Steer(int index) {
    Car& car = cars[size_t(index)];
    const glm::vec3 forward = Forward(car.yaw);
    // A forward of (0, 0, 1) gives a right of (1, 0, 0).
    const glm::vec3 right{forward.z, 0, -forward.x};
    const glm::vec3 base = car.position + glm::vec3(0, kSensorHeight, 0);
    if (SensorSeesObstacle(index, base + right * (0.5f * kSensorSpread), forward)) {
      car.steer = -1;
    } else if (SensorSeesObstacle(index, base - right * (0.5f * kSensorSpread), forward)) {
      car.steer = 1;
    } else {
      const glm::vec3 toTarget = player - car.position;
      const float along = glm::dot(forward, toTarget), side = glm::dot(right, toTarget);
      // Runs from 0 degrees straight ahead to 180 behind. A target 3 along and 3 to the right is
      // at 45 degrees, so a car with a chase angle of 10 steers 1, and one with 60 drives straight
      // on.
      const float angle = glm::degrees(std::atan2(std::abs(side), along));
      car.steer = angle > car.chaseAngle ? float((side > 0) - (side < 0)) : 0.0f;
    }
  }

  void Move(int index, float seconds) {
    Car& car = cars[size_t(index)];
    // The yaw changes first, so the car already travels along its new heading in this frame.
    car.yaw += car.steer * kTurnRate * seconds;
    car.position += Forward(car.yaw) * (car.speed * seconds);
    car.spin += kWheelSpin * seconds;
    Pose(index);
  }

  // World matrices top-down into the instance buffer, and the trigger box where the car now is.
  void Pose(int index) {
    Car& car = cars[size_t(index)];
    const size_t first = size_t(index) * kParts;
    const glm::mat4 wheelSpin = glm::rotate(glm::mat4(1), glm::radians(car.spin), glm::vec3(1, 0, 0));
    const glm::mat4 wheelSteer = glm::rotate(glm::mat4(1), glm::radians(car.steer * kWheelSteer), glm::vec3(0, 1, 0));
    for (int w = 0; w < int(kWheels.size()); ++w) {
      const size_t wheel = first + size_t(kWheels[size_t(w)]);
      // Keeps only the wheel's offset, from the matrix's fourth column, and sets the rotation
      // afresh, so steering does not add up over frames. The spin goes to the next part, apart
      // from the steering.
      if (w < kFrontWheels) local[wheel] = glm::translate(glm::mat4(1), glm::vec3(local[wheel][3])) * wheelSteer;
      local[wheel + 1] = wheelSpin;
    }
    local[first] = glm::rotate(glm::translate(glm::mat4(1), car.position), glm::radians(car.yaw), glm::vec3(0, 1, 0));
    instances[first] = local[first];
    // Each parent must have a lower part number than its child, so that its world matrix is
    // already this frame's.
    for (int part = 1; part < kParts; ++part)
      instances[first + size_t(part)] = instances[first + size_t(kParent[size_t(part)])] * local[first + size_t(part)];
    tally.matrices += kParts;

    // The solid feeds the exact test and the Bullet object the rays and the broadphase, so both
    // get the same centre and yaw here.
    Solid& solid = solids[size_t(index)];
    solid.centre = car.position + glm::vec3(0, kCarBoxHeight, 0);
    solid.cosYaw = std::cos(glm::radians(car.yaw));
    solid.sinYaw = std::sin(glm::radians(car.yaw));
    btCollisionObject& body = bodies[size_t(index)];
    body.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(car.yaw)), ToBullet(solid.centre)));
    world.updateSingleAabb(&body);
  }

  void PhysicsStep() {
    broadphase.calculateOverlappingPairs(&dispatcher);
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      ++tally.pairsTested;
      // The broadphase pairs bounding boxes, which can meet when the shapes do not, so each pair
      // gets the exact test.
      tally.overlaps += Touch(solids[size_t(a->getUserIndex())], solids[size_t(b->getUserIndex())]);
    }
    ++tally.steps;
  }

  void Frame(float seconds) {
    time += seconds;
    player = glm::vec3(20 * std::sin(0.3f * time), 0, kPlayerSpeed * time);
    // All cars steer before any moves, so each sensor sees the others where the last frame left
    // them; in one loop, the result would depend on a car's index.
    for (int i = 0; i < int(cars.size()); ++i) Steer(i);
    for (int i = 0; i < int(cars.size()); ++i) Move(i, seconds);
    owed += seconds;
    // Time short of a step is carried over. At 50 steps per second, a first frame of 1/60 s runs
    // none; the second runs one and leaves about 0.0133 s.
    for (; owed >= kStep; owed -= kStep) PhysicsStep();
    particles.Frame(seconds);
    tally.quads += particles.quads().size();
    ++tally.frames;
  }

  btBoxShape carShape{ToBullet(kCarHalf)};
  btSphereShape itemShape{kItemRadius};
  btBoxShape obstacleShape{ToBullet(kObstacleHalf)};
  FlatParticles particles;
  // The world holds pointers to the three members before it, so they must be declared first and
  // outlive it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<Car> cars;
  std::vector<btCollisionObject> bodies;  // never resized: the world points into it
  std::vector<btCollisionObject> items;
  std::vector<Solid> solids;              // cars first, then items, as the objects' user index says
  std::vector<glm::mat4> local;           // kParts per car
  std::vector<glm::mat4> instances;       // kParts per car, then one per item
  glm::vec3 player{0};
  float time = 0;
  float owed = 0;
  FlatTally tally;
};

FlatLoad::FlatLoad(int cars, int items, int particles, std::uint32_t seed, float spread)
    : impl_(std::make_unique<Impl>(cars, items, particles, seed, spread)) {}
FlatLoad::~FlatLoad() = default;

void FlatLoad::Frame(float seconds) { impl_->Frame(seconds); }

const FlatTally& FlatLoad::tally() const { return impl_->tally; }

// Every unit weighs the same: 2,000 cars of 16 parts give 32,000 matrices a frame, plus 2,000 to
// 4,000 casts, the pairs and the quads. Before the first frame the result is 0, which avoids a
// division by zero.
double FlatLoad::WorkPerFrame() const {
  const FlatTally& t = impl_->tally;
  if (t.frames == 0) return 0;
  return double(t.matrices + t.casts + t.pairsTested + t.quads) / double(t.frames);
}

}  // namespace velkaro_flat
