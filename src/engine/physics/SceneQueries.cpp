/*
 * Answers ray casts by passing them to the current physics system and turning its raw result into
 * a RayHit that refers to the collider and object. With no current system, both overloads return
 * an empty hit.
 */
#include "engine/physics/SceneQueries.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace platform::physics {
namespace {

RayHit ToHit(const RayResult& result, const PhysicsSystem& system) {
  RayHit hit;
  if (!result.hit) return hit;
  hit.hit = true;
  hit.point = result.point;
  hit.normal = result.normal;
  hit.distance = result.distance;
  // When ComponentOf gives null, the hit still carries its point, normal and object, but the
  // collider stays empty.
  if (Collider* collider = system.ComponentOf(result.collider)) hit.collider = Ref<Collider>(collider);
  hit.object = ObjectRef::FromParts(ObjectId::FromPacked(result.object));
  return hit;
}

}  // namespace

RayHit RayCast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return {};
  return ToHit(system->Cast(origin, direction, maxDistance, mask.bits), *system);
}

RayHit RayCast(Vec3 origin, Vec3 direction, float maxDistance) {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return {};
  return ToHit(system->Cast(origin, direction, maxDistance, system->DefaultMask()), *system);
}

}  // namespace platform::physics
