/*
 * Mirrors collider components into a CollisionWorld and hands the world's contacts back to
 * components as trigger calls. Enabling a collider only queues it; SyncMoved joins the queue, then
 * copies the poses of moved objects, and so runs before the world is stepped or refreshed for
 * casts. A joined collider is tied to its system by id_ and systemSerial_, which Join sets
 * together with the tables indexed by slot, and which Withdraw or the destructor clears.
 */
#include "engine/physics/PhysicsSystem.h"

#include <thread>

#include "engine/core/Layers.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SceneQueries.h"

namespace platform::physics {
namespace {

PhysicsSystem* current = nullptr;
uint64_t nextSerial = 1;

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// The object of the nearest physics body at or above `object`, or 0.
uint64_t BodyOwnerOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (o->Get<PhysicsBody>()) return o->id().packed();
  }
  return 0;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine),
      world_(layers().ignoreRayCasts()),
      movedChannel_(engine.world().OpenMovedChannel()),
      serial_(nextSerial++),
      previous_(current) {
  world_.SetDefaultRayMask(layers().DefaultRayMask().bits);
  // A second core halves a crowded step's pair search; the reports are the same either way.
  world_.SetThreads(std::thread::hardware_concurrency() >= 2 ? 2 : 1);
  current = this;
}

PhysicsSystem::~PhysicsSystem() {
  // Colliders still joined are unlinked here, so that a later Withdraw on another system finds no
  // matching serial and leaves its tables alone.
  for (Collider* collider : colliders_) {
    if (!collider) continue;
    collider->id_ = {};
    collider->systemSerial_ = 0;
  }
  engine_.world().CloseMovedChannel(movedChannel_);
  // The system that was current at construction comes back, so nested systems must end newest
  // first.
  current = previous_;
}

PhysicsSystem* PhysicsSystem::Current() { return current; }

bool PhysicsSystem::HasUsablePosition(const SceneObject& object, Vec3 position) {
  if (UsablePosition(position)) return true;
  engine_.world().LogOnce("physics: " + object.path() + " moved to a position that is not a finite number " +
                          "(or is beyond 1e15); its collider stays where it was");
  return false;
}

void PhysicsSystem::Enlist(Collider& collider) { joining_.push_back(Ref<Collider>(collider)); }

void PhysicsSystem::Join(Collider& collider) {
  SceneObject& object = collider.object();
  // Shape, layer, trigger flag, body and scale are read only here. SyncPose passes on just
  // position and rotation, so a change to the others needs the collider withdrawn and joined
  // again.
  ColliderDesc desc;
  desc.shape = collider.Shape();
  desc.owner = object.id().packed();
  desc.bodyOwner = BodyOwnerOf(object);
  desc.layer = object.layer();
  desc.trigger = collider.isTrigger;
  // A collider refused here, or by the empty id below, has already left the queue, so it stays out
  // until it is enlisted again.
  if (!HasUsablePosition(object, object.transform().position())) return;
  ColliderId id = world_.Add(std::move(desc), PoseOf(object.transform()));
  if (id.IsEmpty()) {
    engine_.world().LogOnce("the collider on " + object.path() + " has a shape the physics cannot use");
    return;
  }
  collider.id_ = id;
  collider.systemSerial_ = serial_;
  if (id.slot >= colliders_.size()) colliders_.resize(id.slot + 1, nullptr);
  colliders_[id.slot] = &collider;
  const uint32_t slot = object.id().index;
  if (slot >= collidersOnObject_.size()) {
    collidersOnObject_.resize(slot + 1, 0);
    soleColliderOnObject_.resize(slot + 1, nullptr);
  }
  // The first collider on an object makes the count 1 and is the sole one; a second makes it 2 and
  // clears the entry.
  soleColliderOnObject_[slot] = ++collidersOnObject_[slot] == 1 ? &collider : nullptr;
}

void PhysicsSystem::Withdraw(Collider& collider) {
  // A collider disabled before it joined exists only in the queue, so this has to come before the
  // serial check returns.
  std::erase(joining_, Ref<Collider>(collider));
  if (collider.systemSerial_ != serial_) return;
  world_.Remove(collider.id_);
  colliders_[collider.id_.slot] = nullptr;
  const uint32_t slot = collider.object().id().index;
  --collidersOnObject_[slot];
  // Cleared even when the count falls from 2 to 1; SyncMoved then finds the remaining collider by
  // walking the object's components.
  soleColliderOnObject_[slot] = nullptr;
  collider.id_ = {};
  collider.systemSerial_ = 0;
}

Collider* PhysicsSystem::ComponentOf(ColliderId id) const {
  Collider* collider = id.slot < colliders_.size() ? colliders_[id.slot] : nullptr;
  // Slots are reused, so the whole id must match for a stale one to give null.
  return collider && collider->id_ == id ? collider : nullptr;
}

void PhysicsSystem::SyncMoved() {
  // Colliders join late, so that code creating one can set its shape and trigger flag first.
  if (!joining_.empty()) {
    joiningNow_.clear();
    // Swapping first lets a collider enlisted during these joins wait for the next sync instead of
    // changing the list being walked.
    joiningNow_.swap(joining_);
    for (const Ref<Collider>& ref : joiningNow_) {
      Collider* collider = ref.get();
      if (collider && collider->isRunning() && collider->systemSerial_ != serial_) Join(*collider);
    }
  }
  World& world = engine_.world();
  world.TakeMoved(movedChannel_, moved_);
  work_.movedObjects += moved_.size();
  TransformTable& transforms = world.transforms();
  for (ObjectId id : moved_) {
    // Most moved objects (car parts, effects) carry no collider.
    if (id.index >= collidersOnObject_.size() || collidersOnObject_[id.index] == 0 || !transforms.Holds(id)) continue;
    const Vec3 position = transforms.Position(id.index);
    const Quat rotation = transforms.Rotation(id.index);
    if (Collider* sole = soleColliderOnObject_[id.index]) {
      SyncPose(*sole, position, rotation);
      continue;
    }
    for (const auto& component : world.Resolve(id)->components()) {
      auto* collider = ComponentCast<Collider>(component.get());
      if (collider && collider->systemSerial_ == serial_) SyncPose(*collider, position, rotation);
    }
  }
}

void PhysicsSystem::SyncPose(Collider& collider, Vec3 position, Quat rotation) {
  if (HasUsablePosition(collider.object(), position)) world_.SetPose(collider.id_, position, rotation);
}

void PhysicsSystem::PhysicsStep() {
  SyncMoved();
  // Reports may destroy or deactivate objects; copy them, since withdrawing colliders changes the world.
  contacts_ = world_.Step();
  ++work_.steps;
  work_.pairsTested += uint64_t(world_.LastStep().pairsTested);
  work_.aabbUpdates += uint64_t(world_.LastStep().aabbUpdates);
  for (const Contact& contact : contacts_) {
    // Both sides are told. The second call looks the ids up again, so it does nothing if the first
    // call's handlers removed either collider.
    Report(contact.a, contact.b, contact.kind);
    Report(contact.b, contact.a, contact.kind);
  }
}

void PhysicsSystem::Report(ColliderId self, ColliderId other, ContactKind kind) {
  Collider* mine = ComponentOf(self);
  Collider* theirs = ComponentOf(other);
  if (!mine || !theirs) return;  // removed or disabled earlier in this step
  SceneObject& object = mine->object();
  if (object.isDestroyed() || theirs->object().isDestroyed()) return;
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (!c.isRunning() || !c.type().hasTriggerReports) continue;
    if (kind == ContactKind::Entered) {
      c.OnTriggerEntered(*theirs);
    } else {
      c.OnTriggerStayed(*theirs);
    }
    // A handler may have removed either side. The ids are looked up first, because the references
    // held here are only good while both colliders remain joined.
    if (!ComponentOf(self) || !ComponentOf(other) || object.isDestroyed() || theirs->object().isDestroyed()) return;
  }
}

void PhysicsSystem::BeforeFrameSteps() {
  SyncMoved();
  world_.RefreshMoved();
}

RayResult PhysicsSystem::Cast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits mask) {
  ++work_.casts;
  return world_.RayCast(origin, direction, maxDistance, mask);
}

}  // namespace platform::physics

namespace platform {

void Collider::OnEnabled() {
  if (auto* system = physics::PhysicsSystem::Current()) system->Enlist(*this);
}

void Collider::OnDisabled() {
  if (auto* system = physics::PhysicsSystem::Current()) system->Withdraw(*this);
}

// Only the transform changes here; the colliders follow when SyncMoved next takes the moved
// objects.
void PhysicsBody::MovePosition(Vec3 position) { transform().SetPosition(position); }

}  // namespace platform
