#include "game/flow/Placement.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Velkaro {

namespace {

// Degrees clockwise from the world's forward to `transform`'s forward, seen from above.
float Heading(const platform::Transform& transform) {
  platform::Vec3 forward = transform.forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

platform::SceneObject& PlaceAround(const platform::SceneObject& source, const platform::Transform* centre,
                                   platform::Vec2 gap, float clearAhead) {
  platform::SceneObject& copy = platform::GetWorld().Copy(source);
  platform::Transform& placed = copy.transform();
  if (centre) placed.SetPosition(centre->position());
  // Bearing first, then distance: the draw order keeps seeded runs reproducible, with or without a
  // clear path (the same one draw is only spread over a narrower arc).
  float bearing = float(platform::GetRandom().Range(0, 360));
  clearAhead = std::clamp(clearAhead, 0.0f, 180.0f);
  if (centre && clearAhead > 0) bearing = Heading(*centre) + clearAhead + bearing * (360 - 2 * clearAhead) / 360;
  placed.SetEulerAngles({0, bearing, 0});
  placed.Translate({0, 0, platform::GetRandom().Range(gap.x, gap.y)});
  placed.SetEulerAngles(placed.eulerAngles() + platform::Vec3(0, 180, 0));
  return copy;
}

void TurnRandomly(platform::Transform& target, float halfWidth) {
  float yaw = platform::GetRandom().Range(-halfWidth, halfWidth);
  target.SetEulerAngles(target.eulerAngles() + platform::Vec3(0, yaw, 0));
}

}  // namespace Velkaro
