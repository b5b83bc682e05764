#pragma once
// Ray casts against the colliders of the loaded scenes.
#include "engine/core/Layers.h"
#include "engine/physics/RayHit.h"

namespace platform::physics {

/// Casts from `origin` along `direction` (normalised here) up to `maxDistance`, against the colliders
/// on layers in `mask`. Inactive and destroyed objects are never hit. A miss gives a zeroed record.
RayHit RayCast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
/// The same against every layer except the one that ignores ray casts.
RayHit RayCast(Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace platform::physics
