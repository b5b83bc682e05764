#pragma once
// The collision world: colliders that callers move by hand (there are no dynamics), ray casts with layer masks,
// and trigger contacts reported once per step.
//
// Contacts. A pair is reported only if at least one side is a trigger and at least one side belongs to a body
// (`bodyOwner` != 0), the two are not parts of the same body, and each one's layer is in the other layer's mask.
// Colliders without a body are scenery: scenery never reports against scenery, so items resting on the ground
// cost nothing per step. Step() reports Entered on the first step of an overlap and Stayed on every step of it,
// the first included; a pair that stops overlapping leaves quietly. Touching surfaces count as overlapping.
// Concave shapes (plane, height field, mesh) overlap convex shapes only.
//
// Cost. Scenery sits in grids kept as it comes, moves and goes: one per layer for casts, and one of every layer
// for the pair search; the colliders of bodies sit in one grid on the ground plane, rebuilt by a counting sort
// at the first step or cast after any of them moved. Only colliders moved since the last refresh get their
// bounding boxes measured. A step looks only around each body's collider, in the scenery and the bodies' grids,
// so it costs in proportion to the bodies and what they touch, however much idle scenery there is. Boxes and
// spheres are judged in closed form, casts and overlaps alike; capsules, height fields and meshes by Bullet.
// Casts visit the scenery grids of the layers they ask for, only in the cells they cross, and the bodies' cells
// around them, so a short cast costs the same however many colliders there are. Planes stay out of the grids:
// each step tests every plane against every collider that belongs to a body, and each cast tests every plane,
// so keep them few.
//
// Threads. Called from one thread only. With SetThreads(2) a step splits its pair search with a helper thread;
// its reports are the same bits as on one thread.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/ContactTracker.h"

namespace platform::physics {

/// What a collider is; fixed for its lifetime except `enabled`.
struct ColliderDesc {
  ColliderShape shape;          // in local space
  std::uint64_t owner = 0;      // opaque id of the scene object carrying the collider
  std::uint64_t bodyOwner = 0;  // opaque id of the object of the body it belongs to; 0 for scenery
  int layer = 0;                // 0..31
  bool trigger = false;
  bool enabled = true;          // a disabled collider is never hit and never reported
};

/// Where a collider is in the world.
/// Whether a collider may stand at `position`: finite, and near enough that its bounding box stays finite.
/// Anything else would leave its bounding box and cell numbers meaningless.
bool UsablePosition(glm::vec3 position);

struct Pose {
  glm::vec3 position{0.0f};                      // units
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};    // normalised on use
  glm::vec3 scale{1.0f};                         // applied to the shape and its centre; signs are ignored
};

/// Result of a ray cast; every field is zero or empty on a miss.
struct RayResult {
  bool hit = false;
  glm::vec3 point{0.0f};        // world position of the hit
  glm::vec3 normal{0.0f};       // surface normal at the hit, facing the ray
  float distance = 0.0f;        // units from the origin
  ColliderId collider;
  std::uint64_t owner = 0;      // the collider's owner
  std::uint64_t object = 0;     // the body's owner if the collider has a body, else the collider's owner
};

/// Counters of the last Step().
struct StepStats {
  int aabbUpdates = 0;   // bounding boxes refreshed since the step before (moves flushed by ray casts included)
  int pairsTested = 0;   // reportable pairs whose bounding boxes meet, given the exact test
  int overlapping = 0;   // pairs overlapping after the step
};

class CollisionWorld {
public:
  /// `ignoreRaysLayer` is left out of DefaultRayMask(); kNoLayer for none.
  explicit CollisionWorld(int ignoreRaysLayer = kNoLayer);
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  /// Adds a collider at `pose`; it takes part in casts at once and in contacts from the next Step(). Returns the
  /// empty id (with a logged error) when the shape's data is unusable, and (silently) when the position is not
  /// UsablePosition.
  ColliderId Add(ColliderDesc desc, const Pose& pose);
  /// Removes a collider and drops its pairs without a report. False for a stale or empty id.
  bool Remove(ColliderId id);
  /// Moves a collider (its scale stays). Casts see the new pose at once; contacts at the next Step().
  /// False for a stale or empty id, and for a position that is not UsablePosition (the collider stays).
  bool SetPose(ColliderId id, glm::vec3 position, glm::quat rotation);
  /// Switches a collider on or off; off drops its pairs without a report. False for a stale or empty id.
  bool SetEnabled(ColliderId id, bool enabled);

  /// True while `id` names a collider of this world.
  bool Contains(ColliderId id) const;
  /// The collider's owner, 0 for a stale id.
  std::uint64_t Owner(ColliderId id) const;
  /// The owner of the collider's body, 0 for none or a stale id.
  std::uint64_t BodyOwner(ColliderId id) const;
  /// True for a trigger; false for a stale id.
  bool IsTrigger(ColliderId id) const;
  /// Number of colliders, disabled ones included.
  size_t ColliderCount() const;

  /// Sets the layers that `layer` collides and overlaps with (initially all). A pair needs each side's layer in
  /// the other's mask. Takes effect at the next step.
  void SetLayerMask(int layer, LayerBits mask);
  /// The layers `layer` collides and overlaps with.
  LayerBits LayerMaskOf(int layer) const;
  /// What casts without a mask see: at first every layer but the "ignore ray casts" one.
  LayerBits DefaultRayMask() const;
  void SetDefaultRayMask(LayerBits mask);

  /// Casts a ray against the colliders on the layers in DefaultRayMask(); see the other overload.
  RayResult RayCast(glm::vec3 origin, glm::vec3 direction, float maxLength);
  /// Returns the nearest hit within `maxLength` units along `direction` (normalised here) on a layer in `mask`.
  /// Triggers are hit like solids. A ray that starts inside a box, sphere or capsule does not hit that collider
  /// (it may hit what lies beyond); planes, height fields and meshes are surfaces, hit from either side.
  /// Lengths above 100,000 units are cut to it. A zero direction or length misses, and so does a ray with a
  /// non-finite length or direction or an origin that is not UsablePosition.
  RayResult RayCast(glm::vec3 origin, glm::vec3 direction, float maxLength, LayerBits mask);

  /// Brings the bounding boxes of moved colliders up to date now rather than at the next cast or step, so that
  /// the casts that follow only read the world.
  void RefreshMoved();
  /// Brings moved bounding boxes up to date, finds the overlapping pairs and returns this step's reports, sorted
  /// by pair (Entered before Stayed for the same pair). Valid until the next Step(); a report may name a collider
  /// removed since, which Contains() tells.
  const std::vector<Contact>& Step();
  /// Counters of the last Step().
  const StepStats& LastStep() const;

  /// Lets steps use `threads` threads: 1 (the default) or 2; where the platform gives no threads, always 1.
  void SetThreads(int threads);
  /// The threads steps may use.
  int Threads() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
