/*
 * Declares one component type for all vehicles, so what sets a player's car apart from an enemy
 * lies in field values and references, not in subclasses. Most state belongs to each instance, but
 * the controller and the target are static and shared by all cars.
 */
#pragma once
// The one vehicle component: the player's car, every enemy and every boss. Drives forward, turns by
// a yaw rate, eases body, chassis and wheels, follows the ground, flashes while hurt, keeps health,
// deals contact damage, boosts and dies.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RayHit.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiImage.h"

#include <vector>

namespace Velkaro {

class GameController;

class Car : public platform::Component {
public:
  platform::TransformRef thisTransform;
  // One reference for the whole program: assigning it through any car changes it for every other.
  // Being a non-inline static, it needs a definition in one source file.
  static platform::Ref<GameController> gameController;
  static platform::TransformRef targetPlayer;
  platform::Vec3 targetPosition{0, 0, 0};
  platform::physics::RayHit groundHitInfo;
  platform::Vec3 groundPoint{0, 0, 0};
  platform::Vec3 forwardPoint{0, 0, 0};
  float forwardAngle = 0;
  float rightAngle = 0;
  float health = 10;
  // Starts at 0 while health starts at 10, so it must be set before anything divides by it.
  float healthMax = 0;
  platform::TransformRef healthBar;
  platform::Ref<platform::ui::UiImage> healthBarFill;
  float hurtDelay = 2;
  float hurtDelayCount = 0;
  platform::Color hurtFlashColor{0.5f, 0.5f, 0.5f, 1};
  float speed = 10;
  float rotateSpeed = 200;
  float currentRotation = 0;
  int damage = 1;
  platform::TransformRef hitEffect;
  platform::TransformRef deathEffect;
  float driftAngle = 50;
  float leanAngle = 10;
  platform::TransformRef chassis;
  // Empty by default although frontWheels starts at 2, so the count alone does not prove that two
  // entries exist.
  std::vector<platform::TransformRef> wheels;
  int frontWheels = 2;
  int index = 0;
  float speedVariation = 2;
  float chaseAngle = 0;
  // By default x holds 0 and y holds 30.
  platform::Vec2 chaseAngleRange{0, 30};
  bool avoidObstacles = true;
  float detectAngle = 2;
  float detectDistance = 3;
  float moveHeight = 0;
  bool spawnHurdlesForEnemy = false;
  float orginal_speed = 0;
  float boostSpeed = 0;
  platform::ObjectRef boostBar;
  float boostFactor = 0;

  void OnStarted() override;
  void OnFrame() override;
  void OnTriggerStayed(platform::Collider& other) override;

  void Rotate(float rotateDirection);
  void DetectGround();
  void NormailizedSpeed();
  float ChaseAngle(platform::Vec3 forward, platform::Vec3 targetDirection, platform::Vec3 up);
  void ChangeHealth(float changeValue);
  void StartBoost();
  void BoostUp(float amount);
  void DelayedDie();
  void Die();

  static void Register();

private:
  // Private, so code outside the class has to go through the public boost methods.
  platform::Routine startConsumeBoost();
};

}  // namespace Velkaro
