// The steering decision of every car that is not the player's: avoid what the two forward sensors
// see, otherwise turn towards the target once it lies outside the car's dead zone.
#include "game/vehicles/Car.h"

#include "game/flow/VKObstacle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SceneQueries.h"

#include <algorithm>
#include <cmath>

namespace Velkaro {

using platform::Vec3;

namespace {

constexpr float kSensorHeight = 0.2f;  // units above the car's position

// Unsigned angle in degrees, 0 to 180; a zero vector counts as straight ahead.
float AngleBetween(Vec3 a, Vec3 b) {
  float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

float Car::ChaseAngle(Vec3 forward, Vec3 targetDirection, Vec3 up) {
  float side = glm::dot(glm::cross(up, forward), targetDirection);
  if (side > 0) return 1;
  if (side < 0) return -1;
  return 0;
}

void Car::SteerTowardsTarget() {
  Vec3 position = transform().position();
  Vec3 forward = transform().forward();
  if (avoidObstacles) {
    Vec3 base = position + platform::kWorldUp * kSensorHeight;
    Vec3 offset = transform().right() * (detectAngle * 0.5f);
    if (SensorSeesObstacle(base + offset)) {
      Rotate(-1);
      return;
    }
    if (SensorSeesObstacle(base - offset)) {
      Rotate(1);
      return;
    }
  }
  Vec3 toTarget = targetPosition - position;
  if (AngleBetween(forward, toTarget) > chaseAngle) {
    Rotate(ChaseAngle(forward, toTarget, platform::kWorldUp));
  } else {
    Rotate(0);
  }
}

bool Car::SensorSeesObstacle(Vec3 origin) const {
  platform::physics::RayHit hit = platform::physics::RayCast(origin, transform().forward(), detectDistance);
  platform::SceneObject* seen = hit.hit ? hit.object.get() : nullptr;
  return seen && (seen->Get<VKObstacle>() || seen->Get<Car>());
}

}  // namespace Velkaro
