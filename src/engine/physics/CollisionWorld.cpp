#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "internal/BulletShapes.h"
#include "internal/RayGrid.h"
#include "internal/SolidOverlap.h"

namespace platform::physics {
namespace {

constexpr float kMaxRayLength = 100000.0f;  // units
// A moving box's broadphase box reaches this many half sizes ahead of its motion, so a car re-enters the
// broadphase trees every several steps instead of every step. One half size re-entered twice as often and cost
// more in tree walks than the longer boxes cost in extra pairs; four gained nothing more.
constexpr float kVelocityPrediction = 2.0f;
// Scenery sits in the broadphase's static tree, built one insertion at a time; once it has grown by a quarter
// (and is big enough for its shape to matter) it is rebuilt top-down, which keeps casts through it shallow.
constexpr int kRebuildMinLeaves = 1024;
// Cells of the casts' grids, in units: a sensor's ray crosses one or two, a car overlaps a few.
constexpr float kRayCellSize = 8.0f;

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

const Collider& ColliderOf(const btCollisionObject& object) {
  return *static_cast<const Collider*>(object.getUserPointer());
}

const Collider& ColliderOf(const btBroadphaseProxy* proxy) {
  return ColliderOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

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

}  // namespace

struct CollisionWorld::Impl final : btOverlapFilterCallback {
  explicit Impl(int ignoreRaysLayer)
      : defaultRayMask(ignoreRaysLayer >= 0 && ignoreRaysLayer < kLayerCount ? kAllLayers & ~(1u << ignoreRaysLayer)
                                                                              : kAllLayers) {
    layerMasks.fill(kAllLayers);
    world.setForceUpdateAllAabbs(false);
    broadphase.setVelocityPrediction(kVelocityPrediction);
    // Bullet would re-balance a share of the static tree every step after each arrival in it, so with
    // scenery spawning now and then a step would cost in proportion to all the scenery; the top-down
    // rebuilds below keep that tree in shape instead.
    broadphase.m_fupdates = 0;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
  }

  ~Impl() override {
    // Dropping every pair first keeps the world's teardown from scanning all pairs once per object.
    DropAllPairs();
  }

  // Pairs form only where a report could come of them, so the broadphase never pairs scenery with scenery.
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
    return Reportable(ColliderOf(first), ColliderOf(second));
  }

  bool Reportable(const Collider& a, const Collider& b) const {
    if (!a.trigger && !b.trigger) return false;
    if (a.bodyOwner == 0 && b.bodyOwner == 0) return false;
    if (a.bodyOwner == b.bodyOwner) return false;
    return (layerMasks[a.layer] >> b.layer & 1u) != 0 && (layerMasks[b.layer] >> a.layer & 1u) != 0;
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
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  void ReleaseSlot(std::uint32_t index) {
    Slot& slot = slots[index];
    slot.collider.reset();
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

  static const btBroadphaseProxy& ProxyOf(const Collider& collider) { return *collider.object.getBroadphaseHandle(); }

  void Enter(Collider& collider) {
    if (collider.plane) return;
    world.addCollisionObject(&collider.object, static_cast<int>(1u << collider.layer), static_cast<int>(kAllLayers));
    rayGrids[collider.layer].Insert(collider.id.slot, ProxyOf(collider).m_aabbMin, ProxyOf(collider).m_aabbMax);
    if (broadphaseCount[collider.layer]++ == 0) broadphaseLayers |= 1u << collider.layer;
  }

  void Leave(Collider& collider) {
    if (collider.plane) return;
    rayGrids[collider.layer].Remove(collider.id.slot);
    world.removeCollisionObject(&collider.object);
    if (--broadphaseCount[collider.layer] == 0) broadphaseLayers &= ~(1u << collider.layer);
  }

  void DropAllPairs() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    while (pairs.size() > 0) {
      const btBroadphasePair& last = pairs[pairs.size() - 1];
      cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher);
    }
  }

  // Re-forms every pair under changed filter rules. All leave before any enters, so no removal scans new pairs.
  void RefreshBroadphase() {
    DropAllPairs();
    for (Slot& slot : slots)
      if (slot.collider && slot.collider->enabled) Leave(*slot.collider);
    for (Slot& slot : slots)
      if (slot.collider && slot.collider->enabled) Enter(*slot.collider);
  }

  void FlushMoved() {
    for (std::uint32_t index : moved) {
      Collider* collider = slots[index].collider.get();
      if (!collider || !collider->moved) continue;  // removed, or a repeated entry of a reused slot
      collider->moved = false;
      if (!collider->enabled || collider->plane) continue;
      world.updateSingleAabb(&collider->object);
      const btBroadphaseProxy& proxy = ProxyOf(*collider);
      rayGrids[collider->layer].Update(collider->id.slot, proxy.m_aabbMin, proxy.m_aabbMax);
      ++aabbUpdates;
    }
    moved.clear();
  }

  void RebuildStaticTreeIfGrown() {
    btDbvt& tree = broadphase.m_sets[1];  // the broadphase's tree of boxes that stopped moving
    staticLeavesAtRebuild = std::min(staticLeavesAtRebuild, tree.m_leaves);
    if (tree.m_leaves < kRebuildMinLeaves || 4 * tree.m_leaves < 5 * staticLeavesAtRebuild) return;
    tree.optimizeTopDown();
    staticLeavesAtRebuild = tree.m_leaves;
  }

  // Judges a broadphase pair from its current poses alone: boxes and spheres in closed form, other shapes by
  // Bullet's narrow phase, whose manifold is emptied afterwards.
  bool Touching(btBroadphasePair& pair) {
    if (!TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                              pair.m_pProxy1->m_aabbMax))
      return false;
    ++pairsTested;
    const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (HasExactOverlapTest(*first->getCollisionShape(), *second->getCollisionShape()))
      return SolidsOverlap(*first, *second);
    const btCollisionObjectWrapper a(nullptr, first->getCollisionShape(), first, first->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper b(nullptr, second->getCollisionShape(), second, second->getWorldTransform(), -1,
                                     -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&a, &b);
    pair.m_algorithm->processCollision(&a, &b, world.getDispatchInfo(), &result);
    btPersistentManifold* manifold = result.getPersistentManifold();
    if (!manifold) return false;
    bool touching = false;
    for (int i = 0; i < manifold->getNumContacts(); ++i) touching |= manifold->getContactPoint(i).getDistance() <= 0;
    manifold->clearManifold();
    return touching;
  }

  void FindBroadphaseOverlaps() {
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      if (Touching(pairs[i]))
        overlapping.push_back(MakePair(ColliderOf(pairs[i].m_pProxy0).id, ColliderOf(pairs[i].m_pProxy1).id));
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
    broadphase.calculateOverlappingPairs(&dispatcher);
    RebuildStaticTreeIfGrown();
    pairsTested = 0;
    overlapping.clear();
    FindBroadphaseOverlaps();
    FindPlaneOverlaps();
    const std::vector<Contact>& reports = contacts.Advance(overlapping);
    stats = {aabbUpdates, pairsTested, static_cast<int>(contacts.OverlapCount())};
    aabbUpdates = 0;
    return reports;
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
    // Ground rays often see only a plane's layer; then the broadphase trees have nothing for them, and
    // their moved boxes can wait.
    if (const LayerBits walked = mask & broadphaseLayers; walked != 0) {
      FlushMoved();
      ClosestRay ray(from, unit, length);
      auto offer = [&](std::uint32_t slot) {
        ray.Offer(slot, raySolids[slot], slots[slot].collider->object);
        return ray.reach();
      };
      for (int layer = 0; layer < kLayerCount; ++layer)
        if ((walked >> layer & 1u) != 0) rayGrids[layer].Cast(from, unit, ray.reach(), offer);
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
  std::array<int, kLayerCount> broadphaseCount{};  // enabled colliders in the broadphase, per layer
  LayerBits broadphaseLayers = 0;                    // layers with at least one of them
  LayerBits defaultRayMask = kAllLayers;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  // The casts' own grids, one per layer (by collider slot), so that a cast visits only the layers it asks for;
  // the broadphase serves the pairs.
  std::vector<RayGrid> rayGrids = [] {
    std::vector<RayGrid> grids;  // grids hold move-only spare cells, so they are made in place
    grids.reserve(kLayerCount);
    for (int layer = 0; layer < kLayerCount; ++layer) grids.emplace_back(kRayCellSize);
    return grids;
  }();

  ContactTracker contacts;
  std::vector<ColliderPair> overlapping;
  StepStats stats;
  int aabbUpdates = 0;
  int pairsTested = 0;
  int staticLeavesAtRebuild = 0;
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
  if (ColliderCount() > 0) impl_->RefreshBroadphase();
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

const std::vector<Contact>& CollisionWorld::Step() { return impl_->Step(); }

const StepStats& CollisionWorld::LastStep() const { return impl_->stats; }

}  // namespace platform::physics
