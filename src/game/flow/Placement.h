#pragma once
// The placement rule that every spawner shares, and the random heading given to pickups and obstacles.
#include "engine/base/Math.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace Velkaro {

/// Copies `source` and puts the copy at a random bearing from `centre`, at a random distance in
/// [gap.x, gap.y] units, facing the centre. The bearing is a whole degree, or, with `clearAhead` > 0, a
/// bearing spread evenly outside the `clearAhead` degrees to each side of the centre's forward, so
/// nothing lands in its path. Without a centre the copy starts at the template's own position.
/// Returns the copy.
platform::SceneObject& PlaceAround(const platform::SceneObject& source, const platform::Transform* centre,
                                   platform::Vec2 gap, float clearAhead = 0);

/// Adds a random yaw in [-halfWidth, +halfWidth] degrees to `target`'s heading.
void TurnRandomly(platform::Transform& target, float halfWidth);

}  // namespace Velkaro
