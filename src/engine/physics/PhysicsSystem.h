#pragma once
// The scene's physics: keeps the collision world in step with the collider components and reports
// trigger contacts to the components of both objects. Added to the engine by the program (and by
// tests); while one exists it is current, and colliders and ray casts go through it.
#include "engine/core/Engine.h"
#include "engine/physics/CollisionWorld.h"

#include "engine/core/Ref.h"

#include <vector>

namespace platform {
class Collider;
}

namespace platform::physics {

/// The work a physics system has done since it was made.
struct PhysicsWork {
  uint64_t casts = 0;         // ray casts
  uint64_t steps = 0;         // physics steps
  uint64_t pairsTested = 0;   // collider pairs given the narrow phase, over all steps
  uint64_t movedObjects = 0;  // moved objects taken from the world, over all syncs
  uint64_t aabbUpdates = 0;   // collider bounding boxes refreshed, up to the last step
};

class PhysicsSystem : public EngineSystem {
public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The newest live system, or null.
  static PhysicsSystem* Current();

  /// Moves the world to the colliders' poses, steps it and reports its contacts.
  void PhysicsStep() override;
  /// Moves the world to the colliders' poses once for the frame steps' casts.
  void BeforeFrameSteps() override;

  /// Ray cast against the colliders as they stood at the last physics step or the start of the frame steps,
  /// whichever came later: what moves during the frame steps is seen from the next frame, so that every object
  /// moved once a frame costs one refresh, however many casts come between its moves.
  RayResult Cast(Vec3 origin, Vec3 direction, float maxDistance, LayerBits mask);
  LayerBits DefaultMask() const { return world_.DefaultRayMask(); }
  /// The collider component behind a world collider, or null.
  Collider* ComponentOf(ColliderId id) const;

  CollisionWorld& world() { return world_; }
  const PhysicsWork& work() const { return work_; }

  /// A collider joins the world at the next step or cast; Withdraw takes it out at once.
  void Enlist(Collider& collider);
  void Withdraw(Collider& collider);
  uint64_t serial() const { return serial_; }

private:
  void SyncMoved();
  void Join(Collider& collider);
  /// False, logged once per object, when the object stands where no collider may (UsablePosition).
  bool HasUsablePosition(const SceneObject& object, Vec3 position);
  void Report(ColliderId self, ColliderId other, ContactKind kind);
  void SyncPose(Collider& collider, Vec3 position, Quat rotation);

  Engine& engine_;
  CollisionWorld world_;
  int movedChannel_;
  std::vector<Collider*> colliders_;  // by the slot of their ColliderId; null where none
  // By object slot: how many of the object's colliders are joined, read for every moved object and so kept
  // dense; and the one joined while it is the only one since the first joined (else null).
  std::vector<uint32_t> collidersOnObject_;
  std::vector<Collider*> soleColliderOnObject_;
  std::vector<Ref<Collider>> joining_;
  // Kept from call to call for their capacity.
  std::vector<Ref<Collider>> joiningNow_;
  std::vector<ObjectId> moved_;
  std::vector<Contact> contacts_;
  uint64_t serial_;
  PhysicsWork work_;
  PhysicsSystem* previous_;
};

}  // namespace platform::physics
