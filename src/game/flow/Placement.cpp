#include "game/flow/Placement.h"

#include "engine/core/Engine.h"

namespace Velkaro {

platform::SceneObject& PlaceAround(const platform::SceneObject& source, const platform::Transform* centre,
                                   platform::Vec2 gap) {
  platform::SceneObject& copy = platform::GetWorld().Copy(source);
  platform::Transform& placed = copy.transform();
  if (centre) placed.SetPosition(centre->position());
  // Bearing first, then distance: the draw order keeps seeded runs reproducible.
  placed.SetEulerAngles({0, float(platform::GetRandom().Range(0, 360)), 0});
  placed.Translate({0, 0, platform::GetRandom().Range(gap.x, gap.y)});
  placed.SetEulerAngles(placed.eulerAngles() + platform::Vec3(0, 180, 0));
  return copy;
}

void TurnRandomly(platform::Transform& target, float halfWidth) {
  float yaw = platform::GetRandom().Range(-halfWidth, halfWidth);
  target.SetEulerAngles(target.eulerAngles() + platform::Vec3(0, yaw, 0));
}

}  // namespace Velkaro
