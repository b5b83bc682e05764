#pragma once
// The one vehicle component: the player's car, every enemy and every boss. Drives forward, turns by
// a yaw rate, eases body, chassis and wheels, follows the ground, flashes while hurt, keeps health,
// deals contact damage, boosts and dies. The player's car is the controller's playerObject; every
// other car picks its own steering each frame. Without a controller in the scene a car only drives.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RayHit.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiImage.h"

#include <vector>

namespace platform::anim {
class Animator;
}

namespace Velkaro {

class GameController;

class Car : public platform::Component {
public:
  /// The car's own root transform (set up at first activation).
  platform::TransformRef thisTransform;
  /// The scene's controller, shared by all cars; looked up by type when empty.
  static platform::Ref<GameController> gameController;
  /// The player's car, shared by all cars; taken from the controller while a run is on.
  static platform::TransformRef targetPlayer;
  /// World point an enemy steers at.
  platform::Vec3 targetPosition{0, 0, 0};
  /// The last vertical ground probe.
  platform::physics::RayHit groundHitInfo;
  /// Unused; kept so scene data and copies carry it.
  platform::Vec3 groundPoint{0, 0, 0};
  /// Ground point one unit ahead; "Base" points at it.
  platform::Vec3 forwardPoint{0, 0, 0};
  /// Unused; kept so scene data and copies carry it.
  float forwardAngle = 0;
  /// Pitch of "Base" while turning, degrees.
  float rightAngle = 0;
  /// Current health; may go below 0.
  float health = 10;
  /// Health at set-up; the upper bound of `health`.
  float healthMax = 0;
  /// The health bar: the HUD's for the player's car, the car's own child "HealthBar" for others.
  platform::TransformRef healthBar;
  /// Image whose fill shows health / healthMax.
  platform::Ref<platform::ui::UiImage> healthBarFill;
  /// Contact-damage cooldown started by each hit this car deals, seconds.
  float hurtDelay = 2;
  /// Cooldown left, seconds; also drives the flash and the body shake.
  float hurtDelayCount = 0;
  /// Emission colour of the hurt flash.
  platform::Color hurtFlashColor{0.5f, 0.5f, 0.5f, 1};
  /// Forward speed, units per second.
  float speed = 10;
  /// Yaw rate at full steering, degrees per second.
  float rotateSpeed = 200;
  /// Accumulated yaw, degrees.
  float currentRotation = 0;
  /// Health taken from another car per contact hit.
  int damage = 1;
  /// Effect template copied where this car deals a contact hit.
  platform::TransformRef hitEffect;
  /// Effect template copied where the car is removed.
  platform::TransformRef deathEffect;
  /// Played where this car deals a contact hit, louder the more damage it deals; optional.
  platform::audio::ClipAsset hitSound;
  /// Played where the car is removed; optional.
  platform::audio::ClipAsset deathSound;
  /// Body yaw and front-wheel steer at full steering, degrees.
  float driftAngle = 50;
  /// Chassis roll at full steering, degrees.
  float leanAngle = 10;
  /// The part that leans (optional).
  platform::TransformRef chassis;
  /// Each wheel has a child "WheelObject" that spins; the first `frontWheels` also steer.
  std::vector<platform::TransformRef> wheels;
  /// How many of the first wheels steer.
  int frontWheels = 2;
  /// Counter of the wheel loops.
  int index = 0;
  /// Enemies: upper bound of the random speed bonus, units per second.
  float speedVariation = 2;
  /// Enemies: dead zone of the chase, degrees.
  float chaseAngle = 0;
  /// Enemies: range `chaseAngle` is drawn from, degrees.
  platform::Vec2 chaseAngleRange{0, 30};
  /// Enemies: turn away from what the two forward sensors see.
  bool avoidObstacles = true;
  /// Enemies: distance between the two sensors, units.
  float detectAngle = 2;
  /// Enemies: sensor length, units.
  float detectDistance = 3;
  /// Unused; kept so scene data and copies carry it.
  float moveHeight = 0;
  /// Player's car: the controller drops hurdles while the player steers hard.
  bool spawnHurdlesForEnemy = false;
  /// Speed a boost restores when it ends, units per second.
  float orginal_speed = 0;
  /// Speed added by StartBoost, units per second.
  float boostSpeed = 0;
  /// The boost bar; its first child's image shows the boost left.
  platform::ObjectRef boostBar;
  /// Bar fill drained per boost step (0.03 s).
  float boostFactor = 0;

  /// Set-up: finds the controller, target, health bars and boost bar; enemies draw their variety.
  void OnStarted() override;
  /// Drives, steers an enemy, follows uneven ground and flashes while hurt.
  void OnFrame() override;
  /// Contact damage: hits the car of `other` unless this car's cooldown runs.
  void OnTriggerStayed(platform::Collider& other) override;

  /// Steers: -1 full left, 0 straight, +1 full right (any value between scales linearly).
  void Rotate(float rotateDirection);
  /// Rides 0.1 units above the ground below and pitches "Base" along the slope ahead.
  void DetectGround();
  /// Ends a boost: hides the boost bar and restores `orginal_speed`.
  void NormailizedSpeed();
  /// Which way to turn to face `targetDirection`: +1 right, -1 left, 0 ahead or behind.
  float ChaseAngle(platform::Vec3 forward, platform::Vec3 targetDirection, platform::Vec3 up);
  /// Adds `changeValue` (negative = damage), capped at `healthMax`, and shows it; at 0 or below the car dies.
  void ChangeHealth(float changeValue);
  /// Fills and shows the boost bar, adds `boostSpeed` and drains the bar until it is empty.
  void StartBoost();
  /// A boost is under way: its bar is shown.
  bool Boosting() const;
  /// Adds `amount` units per second until a boost ends.
  void BoostUp(float amount);
  /// Enemy spin-out: huge drift and lean, then "Die" within 0.8 s.
  void DelayedDie();
  /// Copies the death effect and removes the car.
  void Die();

  static void Register();

private:
  platform::Routine startConsumeBoost();
  platform::anim::Animator* OwnAnimator();

  bool IsPlayerCar() const;
  platform::SceneObject* Base();
  platform::SceneObject* WheelObject(size_t wheelIndex, platform::Transform& wheel);
  void ProbeForwardGround();
  void PointBaseAtGround();
  void FindHealthBar();
  void FlashWhileHurt();
  void ShakeCamera();
  void EaseParts(float rotateDirection, float dt);
  void TurnWheels(float rotateDirection, float dt);
  float HealthFraction() const;
  void ShowPlayerHealth();
  platform::ui::UiImage* BoostFill() const;
  void SteerTowardsTarget();
  bool SensorSeesObstacle(platform::Vec3 origin) const;
  void CopyEffect(const platform::TransformRef& effect) const;
  static platform::ui::UiImage* ImageOnFirstChild(const platform::SceneObject& owner);

  platform::anim::Animator* animator_ = nullptr;  // on this car's own object, found at its first turn
  platform::ObjectRef base_;                       // the child "Base", as last found
  std::vector<platform::ObjectRef> spinners_;      // each wheel's child "WheelObject", as last found
};

}  // namespace Velkaro
