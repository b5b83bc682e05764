#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "internal/BodyGrid.h"
#include "internal/BulletShapes.h"
#include "internal/SolidOverlap.h"
#include "internal/StaticGrid.h"
#include "internal/TwoThreads.h"

namespace platform::physics {
namespace {

constexpr float kMaxRayLength = 100000.0f;  // units
// Cells of the scenery's grids, in units: a sensor's ray crosses one or two, a car overlaps a few.
constexpr float kRayCellSize = 8.0f;
// Cells of the bodies' grid, in units: about a car's length, so a car's query reads a few cells of few cars.
constexpr float kBodyCellSize = 4.0f;
// Bounding boxes reach this far beyond their shapes, so that touching surfaces meet despite rounding.
constexpr float kBoundsSlack = 0.02f;  // units
// Below this many bodies a step's pair search is too short to be worth a second thread's wake-up.
constexpr size_t kBodiesPerThread = 256;

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Far beyond any level, yet a box of any real shape around it stays finite.
constexpr float kMaxCoordinate = 1e15f;

glm::quat Normalised(glm::quat rotation) {
  const float length = glm::length(rotation);
  return length > 0.0f && std::isfinite(length) ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

struct Collider {
  ColliderId id;
  BuiltShape built;
  btCollisionObject object;  // for a plane only its transform is used
  std::uint64_t owner = 0;
  std::uint64_t bodyOwner = 0;
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  bool plane = false;
  bool moved = false;  // pose changed since its bounding box was last refreshed
  int bodyIndex = -1;  // place in the list of body colliders, -1 for scenery and planes
};

struct Slot {
  std::uint32_t generation = 1;
  std::unique_ptr<Collider> collider;  // empty while the slot is free
};

btVector3 PlaneNormal(const Collider& plane) { return plane.object.getWorldTransform().getBasis().getColumn(1); }

// A plane counts everything below it as inside; concave shapes never overlap it.
bool PlaneTouches(const Collider& plane, const Collider& other) {
  const btCollisionShape* shape = other.object.getCollisionShape();
  if (!shape->isConvex()) return false;
  const auto* convex = static_cast<const btConvexShape*>(shape);
  const btTransform& pose = other.object.getWorldTransform();
  const btVector3 down = -PlaneNormal(plane);
  const btVector3 lowest = pose * convex->localGetSupportingVertex(pose.getBasis().transpose() * down);
  return (lowest - plane.object.getWorldTransform().getOrigin()).dot(down) >= 0;
}

// Closest hit among the objects offered. Boxes and spheres are hit in closed form; other shapes go through
// Bullet's own test of one object. Solids that hold the origin are skipped (Bullet's casts from inside a convex
// shape are erratic).
class ClosestRay {
public:
  ClosestRay(const btVector3& from, const btVector3& unit, btScalar length)
      : from_(from), unit_(unit), length_(length) {}

  /// Offers the collider in `slot`: its ray record, and its Bullet object for shapes the record cannot test.
  void Offer(std::uint32_t slot, const RaySolid& solid, const btCollisionObject& object) {
    const btScalar reach = this->reach();
    std::optional<RayEntry> entry;
    if (solid.kind != RaySolid::Kind::Other) {
      entry = ExactRayEntry(solid, from_, unit_, reach);
    } else if (!InsideSolid(object, from_)) {
      entry = BulletEntry(object);
    }
    if (entry && (!hit_ || entry->distance < nearest_.distance)) {
      nearest_ = *entry;
      hit_ = true;
      hitSlot_ = slot;
    }
  }

  /// How far along the ray a hit could still be the nearest.
  btScalar reach() const { return hit_ ? nearest_.distance : length_; }
  bool hit() const { return hit_; }
  /// The slot of the collider hit first; valid after a hit.
  std::uint32_t hitSlot() const { return hitSlot_; }
  const RayEntry& entry() const { return nearest_; }

private:
  std::optional<RayEntry> BulletEntry(const btCollisionObject& object) const {
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(from_);
    to.setOrigin(from_ + unit_ * length_);
    btCollisionWorld::ClosestRayResultCallback ray(from.getOrigin(), to.getOrigin());
    // Bullet's default convex cast is off by up to a millimetre on curved shapes; GJK is exact enough.
    ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                    object.getWorldTransform(), ray);
    if (!ray.hasHit()) return std::nullopt;
    return RayEntry{length_ * ray.m_closestHitFraction, ray.m_hitNormalWorld};
  }

  btVector3 from_;
  btVector3 unit_;
  btScalar length_;
  bool hit_ = false;
  std::uint32_t hitSlot_ = 0;
  RayEntry nearest_;
};

// What one share of a step's pair search found: the pairs judged in closed form to overlap, and the pairs whose
// shapes only Bullet's narrow phase can judge (left for the calling thread, since Bullet's dispatcher is not
// safe to share).
struct PairShare {
  std::vector<ColliderPair> overlapping;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> undecided;  // slots
  int tested = 0;
};

}  // namespace

struct CollisionWorld::Impl {
  explicit Impl(int ignoreRaysLayer)
      : defaultRayMask(ignoreRaysLayer >= 0 && ignoreRaysLayer < kLayerCount ? kAllLayers & ~(1u << ignoreRaysLayer)
                                                                              : kAllLayers) {
    layerMasks.fill(kAllLayers);
  }

  // What the pair search reads of every candidate, by slot beside the others, so that turning a candidate down
  // reads one small record instead of its collider.
  struct PairTraits {
    std::uint64_t bodyOwner = 0;
    int layer = 0;
    bool trigger = false;
    bool enabled = false;
  };

  bool Reportable(const PairTraits& a, const PairTraits& b) const {
    if (!a.trigger && !b.trigger) return false;
    if (a.bodyOwner == 0 && b.bodyOwner == 0) return false;
    if (a.bodyOwner == b.bodyOwner) return false;
    return (layerMasks[a.layer] >> b.layer & 1u) != 0 && (layerMasks[b.layer] >> a.layer & 1u) != 0;
  }

  bool Reportable(const Collider& a, const Collider& b) const {
    return Reportable(traits[a.id.slot], traits[b.id.slot]);
  }

  Collider* Find(ColliderId id) const {
    if (id.IsEmpty() || id.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[id.slot];
    return slot.generation == id.generation ? slot.collider.get() : nullptr;
  }

  std::uint32_t TakeSlot() {
    if (!freeSlots.empty()) {
      const std::uint32_t slot = freeSlots.back();
      freeSlots.pop_back();
      return slot;
    }
    slots.emplace_back();
    raySolids.emplace_back();
    bounds.emplace_back();
    traits.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  void ReleaseSlot(std::uint32_t index) {
    Slot& slot = slots[index];
    slot.collider.reset();
    traits[index] = {};
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(index);
  }

  void Place(Collider& collider, glm::vec3 position, glm::quat rotation) {
    const glm::quat unit = Normalised(rotation);
    btTransform transform;
    transform.setOrigin(ToBullet(position + unit * collider.built.offset));
    transform.setRotation(btQuaternion(unit.x, unit.y, unit.z, unit.w));
    collider.object.setWorldTransform(transform);
    raySolids[collider.id.slot].pose = transform;
  }

  // Keeps the lists the world walks itself: planes, and the body colliders that planes are tested against.
  void List(Collider& collider) {
    const std::uint32_t slot = collider.id.slot;
    if (collider.plane) {
      planes.push_back(slot);
    } else if (collider.bodyOwner != 0) {
      collider.bodyIndex = static_cast<int>(bodies.size());
      bodies.push_back(slot);
    }
  }

  void Unlist(Collider& collider) {
    if (collider.plane) {
      planes.erase(std::find(planes.begin(), planes.end(), collider.id.slot));
    } else if (collider.bodyIndex >= 0) {
      const std::uint32_t last = bodies.back();
      bodies[collider.bodyIndex] = last;
      slots[last].collider->bodyIndex = collider.bodyIndex;
      bodies.pop_back();
    }
  }

  struct Bounds {
    btVector3 min{0, 0, 0};
    btVector3 max{0, 0, 0};
  };

  void Measure(const Collider& collider) {
    Bounds& box = bounds[collider.id.slot];
    collider.object.getCollisionShape()->getAabb(collider.object.getWorldTransform(), box.min, box.max);
    const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
    box.min -= slack;
    box.max += slack;
  }

  // Scenery goes into its layer's grid; bodies into the grid rebuilt at the next flush.
  void Enter(Collider& collider) {
    if (collider.plane) return;
    Measure(collider);
    if (collider.bodyOwner == 0) {
      const Bounds& box = bounds[collider.id.slot];
      staticGrids[collider.layer].Insert(collider.id.slot, box.min, box.max);
      sceneryPairGrid.Insert(collider.id.slot, box.min, box.max);
    } else {
      bodyGridStale = true;
    }
    if (listedCount[collider.layer]++ == 0) listedLayers |= 1u << collider.layer;
  }

  void Leave(Collider& collider) {
    if (collider.plane) return;
    if (collider.bodyOwner == 0) {
      staticGrids[collider.layer].Remove(collider.id.slot);
      sceneryPairGrid.Remove(collider.id.slot);
    } else {
      bodyGridStale = true;
    }
    if (--listedCount[collider.layer] == 0) listedLayers &= ~(1u << collider.layer);
  }

  void FlushMoved() {
    for (std::uint32_t index : moved) {
      Collider* collider = slots[index].collider.get();
      if (!collider || !collider->moved) continue;  // removed, or a repeated entry of a reused slot
      collider->moved = false;
      if (!collider->enabled || collider->plane) continue;
      Measure(*collider);
      if (collider->bodyOwner == 0) {
        const Bounds& box = bounds[index];
        staticGrids[collider->layer].Update(index, box.min, box.max);
        sceneryPairGrid.Update(index, box.min, box.max);
      } else {
        bodyGridStale = true;
      }
      ++aabbUpdates;
    }
    moved.clear();
    if (bodyGridStale) RebuildBodyGrid();
  }

  void RebuildBodyGrid() {
    bodyBoxes.clear();
    for (std::uint32_t slot : bodies) {
      const Collider& body = *slots[slot].collider;
      if (!body.enabled) continue;
      const Bounds& box = bounds[slot];
      bodyBoxes.push_back({slot, body.layer, {box.min.x(), box.min.y(), box.min.z()},
                           {box.max.x(), box.max.y(), box.max.z()}});
    }
    bodyGrid.Build(bodyBoxes);
    bodyGridStale = false;
  }

  static bool BoundsMeet(const Bounds& a, const Bounds& b) { return TestAabbAgainstAabb2(a.min, a.max, b.min, b.max); }

  // Judges a pair whose bounding boxes meet: in closed form when both are boxes or spheres, else it is left for
  // Bullet on the calling thread.
  void Judge(std::uint32_t a, std::uint32_t b, PairShare& share) const {
    ++share.tested;
    if (!HasExactOverlapTest(raySolids[a], raySolids[b])) {
      share.undecided.emplace_back(a, b);
    } else if (SolidsOverlap(raySolids[a], raySolids[b])) {
      share.overlapping.push_back(MakePair({a, slots[a].generation}, {b, slots[b].generation}));
    }
  }

  // The pairs of one body collider: with the scenery of the layers it meets, and with the bodies of higher slots.
  void FindPairsOf(std::uint32_t slot, PairShare& share) const {
    const PairTraits& body = traits[slot];
    if (!body.enabled) return;
    const Bounds& box = bounds[slot];
    const LayerBits meets = layerMasks[body.layer] & listedLayers;
    auto judge = [&](std::uint32_t other) { Judge(slot, other, share); };
    sceneryPairGrid.ForEachOverlapping(box.min, box.max, [&](std::uint32_t other) {
      if (Reportable(body, traits[other])) judge(other);
    });
    const float min[3] = {box.min.x(), box.min.y(), box.min.z()}, max[3] = {box.max.x(), box.max.y(), box.max.z()};
    bodyGrid.ForEachNear(min, max, [&](const BodyGrid::Entry& entry) {
      if (entry.id <= slot || (meets >> entry.layer & 1u) == 0) return;
      if (BoundsMeet(box, bounds[entry.id]) && Reportable(body, traits[entry.id])) judge(entry.id);
    });
  }

  // Bullet's narrow phase for the shapes without a closed-form test, judged from the current poses alone.
  bool BulletTouching(const btCollisionObject& first, const btCollisionObject& second) {
    const btCollisionObjectWrapper a(nullptr, first.getCollisionShape(), &first, first.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper b(nullptr, second.getCollisionShape(), &second, second.getWorldTransform(), -1,
                                     -1);
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm) return false;
    btManifoldResult result(&a, &b);
    algorithm->processCollision(&a, &b, dispatchInfo, &result);
    bool touching = false;
    if (const btPersistentManifold* manifold = result.getPersistentManifold())
      for (int i = 0; i < manifold->getNumContacts(); ++i) touching |= manifold->getContactPoint(i).getDistance() <= 0;
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return touching;
  }

  // Each share walks its own run of the bodies and writes only its own lists; the shares are joined in order,
  // so the reports are the same bits however many threads ran.
  void FindBodyOverlaps() {
    const size_t count = bodies.size();
    const int parts = count >= kBodiesPerThread ? threads.count() : 1;
    for (int part = 0; part < parts; ++part) {
      shares[size_t(part)].overlapping.clear();
      shares[size_t(part)].undecided.clear();
      shares[size_t(part)].tested = 0;
    }
    threads.Run(parts, [&](int part) {
      const size_t begin = count * size_t(part) / size_t(parts), end = count * size_t(part + 1) / size_t(parts);
      for (size_t i = begin; i < end; ++i) FindPairsOf(bodies[i], shares[size_t(part)]);
    });
    for (int part = 0; part < parts; ++part) {
      PairShare& share = shares[size_t(part)];
      pairsTested += share.tested;
      overlapping.insert(overlapping.end(), share.overlapping.begin(), share.overlapping.end());
      for (const auto& [a, b] : share.undecided)
        if (BulletTouching(slots[a].collider->object, slots[b].collider->object))
          overlapping.push_back(MakePair(slots[a].collider->id, slots[b].collider->id));
    }
  }

  void FindPlaneOverlaps() {
    for (std::uint32_t planeSlot : planes) {
      const Collider& plane = *slots[planeSlot].collider;
      if (!plane.enabled) continue;
      for (std::uint32_t bodySlot : bodies) {
        const Collider& body = *slots[bodySlot].collider;
        if (!body.enabled || !Reportable(plane, body)) continue;
        ++pairsTested;
        if (PlaneTouches(plane, body)) overlapping.push_back(MakePair(plane.id, body.id));
      }
    }
  }

  const std::vector<Contact>& Step() {
    FlushMoved();
    pairsTested = 0;
    overlapping.clear();
    FindBodyOverlaps();
    FindPlaneOverlaps();
    const std::vector<Contact>& reports = contacts.Advance(overlapping);
    stats = {aabbUpdates, pairsTested, static_cast<int>(contacts.OverlapCount())};
    aabbUpdates = 0;
    return reports;
  }

  // The bodies near the segment (it cannot grow longer, only shorter), or every body when the segment's
  // surroundings span more cells than there are bodies.
  void CastAtBodies(const btVector3& from, const btVector3& unit, LayerBits mask, ClosestRay& ray) {
    if (bodyGrid.empty()) return;
    const btVector3 to = from + unit * ray.reach();
    const float min[3] = {std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z())};
    const float max[3] = {std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z())};
    auto offer = [&](const BodyGrid::Entry& entry) {
      if ((mask >> entry.layer & 1u) != 0) ray.Offer(entry.id, raySolids[entry.id], slots[entry.id].collider->object);
    };
    if (bodyGrid.CellsNear(min, max) > static_cast<long>(bodyBoxes.size())) {
      bodyGrid.ForEach(offer);
    } else {
      bodyGrid.ForEachNear(min, max, offer);
    }
  }

  // Nearest plane crossing within `length` units; planes are surfaces, so a ray starting on one misses it.
  void CastAtPlanes(const btVector3& origin, const btVector3& direction, LayerBits mask, float& length,
                    const Collider*& nearest, btVector3& normal) const {
    for (std::uint32_t slot : planes) {
      const Collider& plane = *slots[slot].collider;
      if (!plane.enabled || (mask >> plane.layer & 1u) == 0) continue;
      const btVector3 up = PlaneNormal(plane);
      const btScalar along = direction.dot(up);
      if (along == 0) continue;
      const btScalar distance = (plane.object.getWorldTransform().getOrigin() - origin).dot(up) / along;
      if (distance <= 0 || distance > length) continue;
      length = distance;
      nearest = &plane;
      normal = along < 0 ? up : -up;
    }
  }

  RayResult RayCast(glm::vec3 origin, glm::vec3 direction, float maxLength, LayerBits mask) {
    // A NaN would pass every comparison of the grid walk and never let it end.
    if (!UsablePosition(origin) || !std::isfinite(maxLength)) return {};
    float length = std::min(maxLength, kMaxRayLength);
    const float directionLength = glm::length(direction);
    if (!(length > 0.0f) || !(directionLength > 0.0f) || !std::isfinite(directionLength)) return {};
    const btVector3 from = ToBullet(origin);
    const btVector3 unit = ToBullet(direction / directionLength);
    const Collider* nearest = nullptr;
    btVector3 normal;
    // Ground rays often see only a plane's layer; then the grids have nothing for them, and their moved
    // boxes can wait.
    if (const LayerBits walked = mask & listedLayers; walked != 0) {
      FlushMoved();
      ClosestRay ray(from, unit, length);
      auto offer = [&](std::uint32_t slot) {
        ray.Offer(slot, raySolids[slot], slots[slot].collider->object);
        return ray.reach();
      };
      for (int layer = 0; layer < kLayerCount; ++layer)
        if ((walked >> layer & 1u) != 0) staticGrids[layer].Cast(from, unit, ray.reach(), offer);
      CastAtBodies(from, unit, walked, ray);
      if (ray.hit()) {
        nearest = slots[ray.hitSlot()].collider.get();
        normal = ray.entry().normal.normalized();
        length = ray.entry().distance;
      }
    }
    CastAtPlanes(from, unit, mask, length, nearest, normal);
    if (!nearest) return {};
    RayResult hit;
    hit.hit = true;
    hit.point = ToGlm(from + unit * length);
    hit.normal = ToGlm(normal);
    hit.distance = length;
    hit.collider = nearest->id;
    hit.owner = nearest->owner;
    hit.object = nearest->bodyOwner != 0 ? nearest->bodyOwner : nearest->owner;
    return hit;
  }

  // The world holds pointers into the colliders: they are declared first so that they outlive it.
  std::vector<Slot> slots;
  std::vector<RaySolid> raySolids;  // by slot; what casts read of each collider
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> moved;   // slots whose pose changed since the last flush; may repeat a reused slot
  std::vector<std::uint32_t> planes;  // slots of every plane
  std::vector<std::uint32_t> bodies;  // slots of every collider with a body, planes aside
  std::array<LayerBits, kLayerCount> layerMasks{};
  std::vector<Bounds> bounds;         // by slot; of enabled colliders other than planes, as last measured
  std::vector<PairTraits> traits;     // by slot
  std::array<int, kLayerCount> listedCount{};  // enabled colliders in the grids, per layer
  LayerBits listedLayers = 0;                  // layers with at least one of them
  LayerBits defaultRayMask = kAllLayers;

  // Bullet judges the pairs of shapes without a closed-form test (capsules, height fields, meshes).
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDispatcherInfo dispatchInfo;

  // The scenery's grids, one per layer (by collider slot), so that a query visits only the layers it asks for.
  std::vector<StaticGrid> staticGrids = [] {
    std::vector<StaticGrid> grids;  // grids hold move-only spare cells, so they are made in place
    grids.reserve(kLayerCount);
    for (int layer = 0; layer < kLayerCount; ++layer) grids.emplace_back(kRayCellSize);
    return grids;
  }();

  // All the scenery once more, for the pair search: a body meets most of the scenery layers, and one look-up per
  // cell costs less than one per layer.
  StaticGrid sceneryPairGrid{kRayCellSize};

  // The bodies' grid, rebuilt at a flush after any body moved, came or went.
  BodyGrid bodyGrid{kBodyCellSize};
  std::vector<BodyGrid::Entry> bodyBoxes;  // what it was built from; kept for its capacity
  bool bodyGridStale = false;

  TwoThreads threads;
  std::array<PairShare, TwoThreads::kMost> shares;

  ContactTracker contacts;
  std::vector<ColliderPair> overlapping;
  StepStats stats;
  int aabbUpdates = 0;
  int pairsTested = 0;
};

CollisionWorld::CollisionWorld(int ignoreRaysLayer) : impl_(std::make_unique<Impl>(ignoreRaysLayer)) {}

CollisionWorld::~CollisionWorld() = default;

ColliderId CollisionWorld::Add(ColliderDesc desc, const Pose& pose) {
  if (!UsablePosition(pose.position)) return {};
  BuiltShape built = BuildShape(desc.shape, pose.scale);
  if (!built.error.empty()) {
    log::Error("physics: collider of object " + std::to_string(desc.owner) + " not added: " + built.error);
    return {};
  }
  if (desc.layer < 0 || desc.layer >= kLayerCount) {
    log::Warn("physics: collider of object " + std::to_string(desc.owner) + " has layer " +
              std::to_string(desc.layer) + ", outside 0..31; it goes on layer 0");
    desc.layer = 0;
  }
  const std::uint32_t slot = impl_->TakeSlot();
  auto collider = std::make_unique<Collider>();
  collider->id = {slot, impl_->slots[slot].generation};
  collider->built = std::move(built);
  collider->owner = desc.owner;
  collider->bodyOwner = desc.bodyOwner;
  collider->layer = desc.layer;
  collider->trigger = desc.trigger;
  collider->enabled = desc.enabled;
  collider->plane = std::holds_alternative<Plane>(desc.shape);
  collider->object.setCollisionShape(collider->built.shape.get());
  collider->object.setUserPointer(collider.get());
  impl_->Place(*collider, pose.position, pose.rotation);
  impl_->raySolids[slot] = RaySolidOf(collider->object);
  Collider& added = *collider;
  impl_->slots[slot].collider = std::move(collider);
  impl_->traits[slot] = {added.bodyOwner, added.layer, added.trigger, added.enabled};
  impl_->List(added);
  if (added.enabled) impl_->Enter(added);
  return added.id;
}

bool CollisionWorld::Remove(ColliderId id) {
  Collider* collider = impl_->Find(id);
  if (!collider) return false;
  if (collider->enabled) impl_->Leave(*collider);
  impl_->Unlist(*collider);
  impl_->ReleaseSlot(id.slot);
  return true;
}

bool UsablePosition(glm::vec3 position) {
  return glm::all(glm::lessThanEqual(glm::abs(position), glm::vec3(kMaxCoordinate)));  // false for NaN too
}

bool CollisionWorld::SetPose(ColliderId id, glm::vec3 position, glm::quat rotation) {
  Collider* collider = impl_->Find(id);
  if (!collider || !UsablePosition(position)) return false;
  impl_->Place(*collider, position, rotation);
  if (!collider->moved) {
    collider->moved = true;
    impl_->moved.push_back(id.slot);
  }
  return true;
}

bool CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
  Collider* collider = impl_->Find(id);
  if (!collider) return false;
  if (collider->enabled == enabled) return true;
  collider->enabled = enabled;
  impl_->traits[id.slot].enabled = enabled;
  if (enabled) {
    impl_->Enter(*collider);
  } else {
    impl_->Leave(*collider);
  }
  return true;
}

bool CollisionWorld::Contains(ColliderId id) const { return impl_->Find(id) != nullptr; }

std::uint64_t CollisionWorld::Owner(ColliderId id) const {
  const Collider* collider = impl_->Find(id);
  return collider ? collider->owner : 0;
}

std::uint64_t CollisionWorld::BodyOwner(ColliderId id) const {
  const Collider* collider = impl_->Find(id);
  return collider ? collider->bodyOwner : 0;
}

bool CollisionWorld::IsTrigger(ColliderId id) const {
  const Collider* collider = impl_->Find(id);
  return collider && collider->trigger;
}

size_t CollisionWorld::ColliderCount() const { return impl_->slots.size() - impl_->freeSlots.size(); }

void CollisionWorld::SetLayerMask(int layer, LayerBits mask) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Warn("physics: layer mask for layer " + std::to_string(layer) + " ignored, layers are 0..31");
    return;
  }
  if (impl_->layerMasks[layer] == mask) return;
  impl_->layerMasks[layer] = mask;
}

LayerBits CollisionWorld::LayerMaskOf(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->layerMasks[layer] : 0;
}

LayerBits CollisionWorld::DefaultRayMask() const { return impl_->defaultRayMask; }

void CollisionWorld::SetDefaultRayMask(LayerBits mask) { impl_->defaultRayMask = mask; }

RayResult CollisionWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxLength) {
  return impl_->RayCast(origin, direction, maxLength, DefaultRayMask());
}

RayResult CollisionWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxLength, LayerBits mask) {
  return impl_->RayCast(origin, direction, maxLength, mask);
}

void CollisionWorld::RefreshMoved() { impl_->FlushMoved(); }

void CollisionWorld::SetThreads(int threads) { impl_->threads.SetCount(threads); }

int CollisionWorld::Threads() const { return impl_->threads.count(); }

const std::vector<Contact>& CollisionWorld::Step() { return impl_->Step(); }

const StepStats& CollisionWorld::LastStep() const { return impl_->stats; }

}  // namespace platform::physics
