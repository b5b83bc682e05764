#include "platform/physics/CollisionWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/RayGrid.h"
#include "platform/physics/SolidOverlap.h"

namespace platform::physics {
namespace {

constexpr float kMaxRayLength = 100000.0f;  // units
// Cells of the grids, in units: a sensor's ray crosses one or two, a car overlaps a few.
constexpr float kCellSize = 8.0f;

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
  btVector3 boxMin{0, 0, 0};  // bounding box in the world, a contact margin wider than the shape
  btVector3 boxMax{0, 0, 0};
  int bodyIndex = -1;  // place in the list of body colliders, -1 for scenery and planes
};

struct Slot {
  std::uint32_t generation = 1;
  std::unique_ptr<Collider> collider;  // empty while the slot is free
};

const Collider& ColliderOf(const btCollisionObject& object) {
  return *static_cast<const Collider*>(object.getUserPointer());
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

  void Offer(const btCollisionObject& object) {
    const btScalar reach = hit_ ? nearest_.distance : length_;
    std::optional<RayEntry> entry;
    if (HasExactRayTest(*object.getCollisionShape())) {
      entry = ExactRayEntry(object, from_, unit_, reach);
    } else if (!InsideSolid(object, from_)) {
      entry = BulletEntry(object);
    }
    if (entry && (!hit_ || entry->distance < nearest_.distance)) {
      nearest_ = *entry;
      hit_ = &object;
    }
  }

  /// The object hit first, or null.
  const btCollisionObject* hit() const { return hit_; }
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
  const btCollisionObject* hit_ = nullptr;
  RayEntry nearest_;
};

}  // namespace

struct CollisionWorld::Impl {
  explicit Impl(int ignoreRaysLayer)
      : defaultRayMask(ignoreRaysLayer >= 0 && ignoreRaysLayer < kLayerCount ? kAllLayers & ~(1u << ignoreRaysLayer)
                                                                              : kAllLayers) {
    layerMasks.fill(kAllLayers);
    meetingLayers.fill(kAllLayers);
  }

  bool Reportable(const Collider& a, const Collider& b) const {
    if (!a.trigger && !b.trigger) return false;
    if (a.bodyOwner == 0 && b.bodyOwner == 0) return false;
    if (a.bodyOwner == b.bodyOwner) return false;
    return (meetingLayers[a.layer] >> b.layer & 1u) != 0;
  }

  void SetLayerMask(int layer, LayerBits mask) {
    layerMasks[layer] = mask;
    for (int a = 0; a < kLayerCount; ++a) {
      meetingLayers[a] = 0;
      for (int b = 0; b < kLayerCount; ++b)
        if ((layerMasks[a] >> b & 1u) != 0 && (layerMasks[b] >> a & 1u) != 0) meetingLayers[a] |= 1u << b;
    }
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
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  void ReleaseSlot(std::uint32_t index) {
    Slot& slot = slots[index];
    slot.collider.reset();
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(index);
  }

  static void Place(Collider& collider, glm::vec3 position, glm::quat rotation) {
    const glm::quat unit = Normalised(rotation);
    btTransform transform;
    transform.setOrigin(ToBullet(position + unit * collider.built.offset));
    transform.setRotation(btQuaternion(unit.x, unit.y, unit.z, unit.w));
    collider.object.setWorldTransform(transform);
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

  static void Bound(Collider& collider) {
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    collider.object.getCollisionShape()->getAabb(collider.object.getWorldTransform(), collider.boxMin,
                                                 collider.boxMax);
    collider.boxMin -= margin;
    collider.boxMax += margin;
  }

  void Enter(Collider& collider) {
    if (collider.plane) return;
    Bound(collider);
    grids[collider.layer].Insert(collider.id.slot, collider.boxMin, collider.boxMax);
    if (griddedCount[collider.layer]++ == 0) griddedLayers |= 1u << collider.layer;
  }

  void Leave(Collider& collider) {
    if (collider.plane) return;
    grids[collider.layer].Remove(collider.id.slot);
    if (--griddedCount[collider.layer] == 0) griddedLayers &= ~(1u << collider.layer);
  }

  void FlushMoved() {
    for (std::uint32_t index : moved) {
      Collider* collider = slots[index].collider.get();
      if (!collider || !collider->moved) continue;  // removed, or a repeated entry of a reused slot
      collider->moved = false;
      if (!collider->enabled || collider->plane) continue;
      Bound(*collider);
      grids[collider->layer].Update(collider->id.slot, collider->boxMin, collider->boxMax);
      ++aabbUpdates;
    }
    moved.clear();
  }

  // Judges a pair whose bounding boxes meet from its current poses alone: boxes and spheres in closed form,
  // other shapes by Bullet's narrow phase, run afresh (its algorithms and manifolds come from pools).
  bool Touching(const Collider& first, const Collider& second) {
    if (HasExactOverlapTest(*first.object.getCollisionShape(), *second.object.getCollisionShape()))
      return SolidsOverlap(first.object, second.object);
    const btCollisionObjectWrapper a(nullptr, first.object.getCollisionShape(), &first.object,
                                     first.object.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper b(nullptr, second.object.getCollisionShape(), &second.object,
                                     second.object.getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm) return false;
    btManifoldResult result(&a, &b);
    algorithm->processCollision(&a, &b, dispatchInfo, &result);
    bool touching = false;
    if (const btPersistentManifold* manifold = result.getPersistentManifold())
      for (int i = 0; i < manifold->getNumContacts(); ++i)
        touching |= manifold->getContactPoint(i).getDistance() <= 0;
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return touching;
  }

  // Every pair has a side with a body, so each body collider looks up what its box meets in the grids of the
  // layers it meets. A pair of two body colliders is taken from the side with the smaller slot.
  void FindBodyOverlaps() {
    for (std::uint32_t bodySlot : bodies) {
      const Collider& body = *slots[bodySlot].collider;
      if (!body.enabled) continue;
      const LayerBits layers = meetingLayers[body.layer] & griddedLayers;
      auto meet = [&](std::uint32_t otherSlot) {
        const Collider& other = *slots[otherSlot].collider;
        if ((other.bodyOwner != 0 && otherSlot < bodySlot) || !Reportable(body, other)) return;
        ++pairsTested;
        if (Touching(body, other)) overlapping.push_back(MakePair(body.id, other.id));
      };
      for (int layer = 0; layer < kLayerCount; ++layer)
        if ((layers >> layer & 1u) != 0) grids[layer].Overlap(body.boxMin, body.boxMax, meet);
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
    float length = std::min(maxLength, kMaxRayLength);
    const float directionLength = glm::length(direction);
    if (!(length > 0.0f) || !(directionLength > 0.0f) || !std::isfinite(directionLength)) return {};
    const btVector3 from = ToBullet(origin);
    const btVector3 unit = ToBullet(direction / directionLength);
    const Collider* nearest = nullptr;
    btVector3 normal;
    // Ground rays often see only a plane's layer; then the grids have nothing for them, and their moved boxes
    // can wait.
    if (const LayerBits walked = mask & griddedLayers; walked != 0) {
      FlushMoved();
      ClosestRay ray(from, unit, length);
      auto offer = [&](std::uint32_t slot) { ray.Offer(slots[slot].collider->object); };
      for (int layer = 0; layer < kLayerCount; ++layer)
        if ((walked >> layer & 1u) != 0) grids[layer].Cast(from, unit, length, offer);
      if (ray.hit()) {
        nearest = &ColliderOf(*ray.hit());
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

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> moved;   // slots whose pose changed since the last flush; may repeat a reused slot
  std::vector<std::uint32_t> planes;  // slots of every plane
  std::vector<std::uint32_t> bodies;  // slots of every collider with a body, planes aside
  std::array<LayerBits, kLayerCount> layerMasks{};
  std::array<LayerBits, kLayerCount> meetingLayers{};  // layers whose mask and this layer's mask hold each other
  std::array<int, kLayerCount> griddedCount{};          // enabled colliders in the grids, per layer
  LayerBits griddedLayers = 0;                          // layers with at least one of them
  LayerBits defaultRayMask = kAllLayers;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDispatcherInfo dispatchInfo;

  // A grid per layer (by collider slot), so that a cast or a body's lookup visits only the layers it asks for.
  std::vector<RayGrid> grids = [] {
    std::vector<RayGrid> made;  // grids hold move-only spare cells, so they are made in place
    made.reserve(kLayerCount);
    for (int layer = 0; layer < kLayerCount; ++layer) made.emplace_back(kCellSize);
    return made;
  }();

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
  Impl::Place(*collider, pose.position, pose.rotation);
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
  Impl::Place(*collider, position, rotation);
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
  impl_->SetLayerMask(layer, mask);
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
