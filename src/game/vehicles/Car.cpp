// Set-up, the per-frame order, turning, ground following and the hurt flash of a car.
#include "game/vehicles/Car.h"

#include "game/flow/RunStats.h"

#include "game/flow/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/SceneQueries.h"
#include "engine/render/scene/MeshRenderer.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace Velkaro {

using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

// Shared by all cars: the first car to start without a valid reference searches the world, and
// later ones reuse the result.
platform::Ref<GameController> Car::gameController;
platform::TransformRef Car::targetPlayer;

namespace {

constexpr float kRideHeight = 0.1f;        // units above the ground under the car
constexpr float kGroundProbeHeight = 10;   // units above the car the vertical probe starts
constexpr float kGroundProbeLength = 20;
constexpr float kAheadProbeHeight = 5;     // the probe one unit ahead starts this high
constexpr float kAheadProbeLength = 100;
constexpr float kReturnRate = 5;           // fraction per second that drift, lean and steer ease back
constexpr float kWheelSteerRate = 10;      // fraction per second front wheels turn towards their target
constexpr float kSpinWhileTurning = 20;    // wheel spin, degrees per unit driven
constexpr float kSpinStraight = 30;
constexpr double kShakeFrequency = 50;     // radians per second of the hurt shake
constexpr float kShakeAmplitude = 50;      // degrees per second of cooldown left
const platform::Color kNoEmission{0, 0, 0, 1};

// Bit for bit, so -0 and +0 differ: what a rotation gives depends on its bits, not its value.
bool SameBits(const platform::Quat& a, const platform::Quat& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

platform::LayerMask GroundLayer() {
  GameController* controller = Car::gameController.get();
  return controller ? controller->groundLayer : platform::LayerMask{};
}

// The first enabled renderer on an active object, the root first, then depth first.
platform::render::MeshRenderer* FirstActiveRenderer(const SceneObject& root) {
  if (!root.activeInHierarchy()) return nullptr;
  for (const auto& component : root.components()) {
    auto* renderer = platform::ComponentCast<platform::render::MeshRenderer>(component.get());
    if (renderer && renderer->enabled()) return renderer;
  }
  for (platform::ObjectId child : root.children()) {
    if (SceneObject* object = root.world().Resolve(child)) {
      if (auto* found = FirstActiveRenderer(*object)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// The player is recognised in two ways: by identity with the controller's playerObject for the
// chase values, and by the tag "Player" for the bars. A change to one test does not carry over to
// the other.
void Car::OnStarted() {
  thisTransform = transform();
  if (!gameController) gameController = platform::GetWorld().FindFirst<GameController>();
  GameController* controller = gameController.get();
  // Filled by a car that starts once the run is under way; the target is static, so one success
  // serves the other cars.
  if (!targetPlayer && controller && controller->gameStarted && controller->playerObject) {
    targetPlayer = controller->playerObject->transform();
  }
  // Without a controller there is no ground layer to look for.
  if (controller) {
    // Sets forwardPoint, which the next call aims at, so the order matters.
    ProbeForwardGround();
    PointBaseAtGround();
  }
  if (!IsPlayerCar()) {
    platform::Random& random = platform::GetRandom();
    chaseAngle = random.Range(chaseAngleRange.x, chaseAngleRange.y);
    // A positive speedVariation can only make the car faster: speed 10 with a variation of 2 ends
    // between 10 and 12.
    speed += random.Range(0.0f, speedVariation);
    if (controller && controller->gameStarted) ++RunStats::Current().enemies;
  }
  FindHealthBar();
  healthMax = health;
  ChangeHealth(0);
  if (object().tag() == "Player") {
    if (SceneObject* bar = platform::GetWorld().FindPath("CanvasGame/boostBar")) {
      boostBar = bar;
      bar->SetActive(false);
    }
  }
}

// Moves first, then refreshes the target, steers, follows the ground and flashes, so steering and
// the ground probes work from this frame's position. A controller whose game has not started stops
// all of it.
void Car::OnFrame() {
  GameController* controller = gameController.get();
  if (controller && !controller->gameStarted) return;
  transform().Translate(Vec3(0, 0, speed * platform::GetClock().delta()));
  // A car in a scene without a controller only drives.
  if (!controller) return;
  // A dead car keeps its last targetPosition, and its bar is hidden once, since the activeSelf
  // test skips a bar already off.
  if (health > 0) {
    if (Transform* player = targetPlayer.get()) targetPosition = player->position();
  } else if (Transform* bar = healthBar.get(); bar && bar->object().activeSelf()) {
    bar->object().SetActive(false);
  }
  if (!IsPlayerCar()) SteerTowardsTarget();
  // The car probes for ground only while there is no active groundObject; with one, its height is
  // left alone here.
  Transform* ground = controller->groundObject.get();
  if (!ground || !ground->object().activeInHierarchy()) DetectGround();
  FlashWhileHurt();
}

// The sign of rotateDirection picks the side. 0 means straight ahead and still has to be passed,
// so that body, lean and wheels ease back.
void Car::Rotate(float rotateDirection) {
  float dt = platform::GetClock().delta();
  if (rotateDirection != 0) {
    // Direction 1, rotateSpeed 100 and a 0.02 s frame turn the car by 2 degrees; currentRotation
    // sums these turns without wrapping.
    float turn = rotateDirection * rotateSpeed * dt;
    Vec3 angles = transform().localEulerAngles();
    angles.y += turn;
    transform().SetLocalEulerAngles(angles);
    currentRotation += turn;
  }
  EaseParts(rotateDirection, dt);
  if (auto* animator = OwnAnimator()) animator->Play(rotateDirection != 0 ? "Skid" : "Move");
  TurnWheels(rotateDirection, dt);
}

// Components leave only with their object, so the one found stays this car's first animator.
platform::anim::Animator* Car::OwnAnimator() {
  if (!animator_) animator_ = object().Get<platform::anim::Animator>();
  return animator_;
}

// Turns Base for drift and the chassis for lean. Each frame covers a fraction of the angle left:
// dt while turning, five times that on the way back, so a 30 degree lean shrinks to 27 in a 0.02 s
// frame. PointBaseAtGround turns the same Base, so the yaw read here can come from it.
void Car::EaseParts(float rotateDirection, float dt) {
  bool turning = rotateDirection != 0;
  if (SceneObject* base = Base()) {
    Transform& body = base->transform();
    float yaw = body.localEulerAngles().y;
    if (turning) {
      // The swing shrinks with the cooldown: 0.2 s left allows 10 degrees either way. It is added
      // to the target, so the body follows just a fraction of it per frame.
      float shake = float(std::sin(platform::GetClock().time() * kShakeFrequency)) * hurtDelayCount * kShakeAmplitude;
      body.SetLocalEulerAngles({rightAngle, platform::LerpAngle(yaw, driftAngle * rotateDirection + shake, dt), 0});
    } else {
      body.SetLocalEulerAngles({0, platform::LerpAngle(yaw, 0, dt * kReturnRate), 0});
    }
  }
  if (Transform* lean = chassis.get()) {
    float roll = lean->localEulerAngles().z;
    float target = turning ? leanAngle * rotateDirection : 0;
    lean->SetLocalEulerAngles({0, 0, platform::LerpAngle(roll, target, turning ? dt : dt * kReturnRate)});
  }
}

void Car::TurnWheels(float rotateDirection, float dt) {
  bool turning = rotateDirection != 0;
  float steer = turning ? driftAngle * rotateDirection : 0;
  float rate = dt * (turning ? kWheelSteerRate : kReturnRate);
  // At speed 10 a 0.02 s frame covers 0.2 units: 6 degrees of spin when straight, 4 while turning.
  float spin = speed * dt * (turning ? kSpinWhileTurning : kSpinStraight);
  // Every wheel spins by the same turn, and front wheels that point alike steer alike: each turn is
  // worked out once (Transform::Rotate would compose the same quaternions).
  const platform::Quat spinTurn = platform::QuatFromEuler({spin, 0, 0});
  std::optional<std::pair<platform::Quat, platform::Quat>> lastSteer;  // a front wheel's rotation and its turn
  // The counter is the registered field `index`, so it holds wheels.size() after the loop. An
  // empty wheel slot is skipped but still counts towards frontWheels.
  for (index = 0; index < int(wheels.size()); ++index) {
    Transform* wheel = wheels[index].get();
    if (!wheel) continue;
    if (index < frontWheels) {
      const platform::Quat before = wheel->localRotation();
      // The stored turn is reused only if this wheel starts from exactly the same rotation;
      // otherwise it is worked out again and replaces the stored one.
      if (!lastSteer || !SameBits(lastSteer->first, before)) {
        float yaw = platform::EulerFromQuat(before).y;
        lastSteer.emplace(before, platform::QuatFromEuler({0, platform::LerpAngle(yaw, steer, rate), 0}));
      }
      wheel->SetLocalRotation(lastSteer->second);
    }
    // Steering sits on the wheel and spin on its child, because a front wheel's rotation is
    // overwritten with a pure yaw above and would lose any spin kept there.
    if (SceneObject* spinner = WheelObject(size_t(index), *wheel)) {
      Transform& spinning = spinner->transform();
      spinning.SetLocalRotation(spinning.localRotation() * spinTurn);
    }
  }
}

void Car::DetectGround() {
  Vec3 position = transform().position();
  // Starts 10 units above the car and reaches 20 down, so ground up to 10 units above or below the
  // car is found.
  groundHitInfo = platform::physics::RayCast(position + platform::kWorldUp * kGroundProbeHeight, -platform::kWorldUp,
                                             kGroundProbeLength, GroundLayer());
  transform().SetPosition({position.x, groundHitInfo.point.y + kRideHeight, position.z});
  ProbeForwardGround();
  PointBaseAtGround();
}

// Overwrites speed with orginal_speed instead of subtracting a boost, so a repeated call changes
// nothing more.
void Car::NormailizedSpeed() {
  if (SceneObject* bar = boostBar.get()) bar->SetActive(false);
  speed = orginal_speed;
}

void Car::ProbeForwardGround() {
  Vec3 origin = transform().position() + platform::kWorldUp * kAheadProbeHeight + transform().forward();
  platform::physics::RayHit hit =
      platform::physics::RayCast(origin, -platform::kWorldUp, kAheadProbeLength, GroundLayer());
  // A miss keeps the previous point, and Base goes on pointing at the last ground found.
  if (hit.hit) forwardPoint = hit.point;
}

void Car::PointBaseAtGround() {
  if (SceneObject* base = Base()) base->transform().PointAt(forwardPoint, platform::kWorldUp);
}

void Car::FlashWhileHurt() {
  if (hurtDelayCount <= 0 || health <= 0) return;
  hurtDelayCount -= platform::GetClock().delta();
  platform::render::MeshRenderer* renderer = FirstActiveRenderer(object());
  if (!renderer) return;
  // Rounds half to even: the emission toggles every 0.1 s of cooldown left.
  bool lit = std::lrint(hurtDelayCount * 10) % 2 != 0;
  // With 0.32 s left, 3.2 rounds to the odd 3 and the part is lit; with 0.22 s it rounds to 2 and
  // is dark.
  renderer->SetColor(platform::render::kEmissionProperty, lit ? hurtFlashColor : kNoEmission);
}

// The player's bar lives on the game canvas and its fill is the image on the first child; other
// cars carry their own bar, with the fill at a fixed path below it.
void Car::FindHealthBar() {
  if (object().tag() == "Player") {
    if (SceneObject* bar = platform::GetWorld().FindPath("CanvasGame/HealthBar")) {
      healthBar = bar->transform();
      healthBarFill = ImageOnFirstChild(*bar);
    }
  } else if (SceneObject* bar = object().FindChild("HealthBar")) {
    healthBar = bar->transform();
    SceneObject* full = object().FindChild("HealthBar/Empty/Full");
    healthBarFill = full ? full->Get<platform::ui::UiImage>() : nullptr;
  }
}

bool Car::IsPlayerCar() const {
  GameController* controller = gameController.get();
  return controller && controller->playerObject.get() == this;
}

// Looked up by name once and kept while it stays where it was found: a dying car hands its wheels on, and
// a pooled copy may bring other objects.
SceneObject* Car::Base() {
  SceneObject* base = base_.get();
  if (base && base->parent() == &object()) return base;
  base = object().FindChild("Base");
  if (!base) platform::GetWorld().LogOnce("car " + object().path() + " has no child \"Base\"");
  // A failed search is stored as empty, so the next call searches again; the message goes through
  // LogOnce because that can repeat each frame.
  base_ = base;
  return base;
}

SceneObject* Car::WheelObject(size_t wheelIndex, Transform& wheel) {
  // Kept in step with wheels: a changed count clears all kept spinners. It must come before the
  // reference below is taken, because assign invalidates references to the elements.
  if (spinners_.size() != wheels.size()) spinners_.assign(wheels.size(), {});
  platform::ObjectRef& kept = spinners_[wheelIndex];
  SceneObject* spinner = kept.get();
  if (spinner && spinner->parent() == &wheel.object()) return spinner;
  spinner = wheel.object().FindChild("WheelObject");
  if (!spinner) platform::GetWorld().LogOnce("wheel " + wheel.object().path() + " has no child \"WheelObject\"");
  kept = spinner;
  return spinner;
}

platform::ui::UiImage* Car::ImageOnFirstChild(const SceneObject& owner) {
  if (owner.children().empty()) return nullptr;
  SceneObject* first = owner.world().Resolve(owner.children().front());
  return first ? first->Get<platform::ui::UiImage>() : nullptr;
}

void Car::CopyEffect(const platform::TransformRef& effect) const {
  if (Transform* source = effect.get()) {
    platform::GetWorld().PlayEffect(source->object(), transform().position(), transform().rotation());
  }
}

// Registered names are strings of their own, so renaming a member in C++ leaves its registered
// name as it was.
void Car::Register() {
  platform::types()
      .Add<Car>("Car")
      .Field("thisTransform", &Car::thisTransform)
      .Field("targetPosition", &Car::targetPosition)
      .Field("groundPoint", &Car::groundPoint)
      .Field("forwardPoint", &Car::forwardPoint)
      .Field("forwardAngle", &Car::forwardAngle)
      .Field("rightAngle", &Car::rightAngle)
      .Field("health", &Car::health)
      .Field("healthMax", &Car::healthMax)
      .Field("healthBar", &Car::healthBar)
      .Field("healthBarFill", &Car::healthBarFill)
      .Field("hurtDelay", &Car::hurtDelay)
      .Field("hurtDelayCount", &Car::hurtDelayCount)
      .Field("hurtFlashColor", &Car::hurtFlashColor)
      .Field("speed", &Car::speed)
      .Field("rotateSpeed", &Car::rotateSpeed)
      .Field("currentRotation", &Car::currentRotation)
      .Field("damage", &Car::damage)
      .Field("hitEffect", &Car::hitEffect)
      .Field("deathEffect", &Car::deathEffect)
      .Field("hitSound", &Car::hitSound)
      .Field("deathSound", &Car::deathSound)
      .Field("driftAngle", &Car::driftAngle)
      .Field("leanAngle", &Car::leanAngle)
      .Field("chassis", &Car::chassis)
      .Field("wheels", &Car::wheels)
      .Field("frontWheels", &Car::frontWheels)
      .Field("index", &Car::index)
      .Field("speedVariation", &Car::speedVariation)
      .Field("chaseAngle", &Car::chaseAngle)
      .Field("chaseAngleRange", &Car::chaseAngleRange)
      .Field("avoidObstacles", &Car::avoidObstacles)
      .Field("detectAngle", &Car::detectAngle)
      .Field("detectDistance", &Car::detectDistance)
      .Field("moveHeight", &Car::moveHeight)
      .Field("spawnHurdlesForEnemy", &Car::spawnHurdlesForEnemy)
      .Field("orginal_speed", &Car::orginal_speed)
      .Field("boostSpeed", &Car::boostSpeed)
      .Field("boostBar", &Car::boostBar)
      .Field("boostFactor", &Car::boostFactor)
      .Op("Rotate", &Car::Rotate)
      .Op("DetectGround", &Car::DetectGround)
      .Op("NormailizedSpeed", &Car::NormailizedSpeed)
      .Op("ChangeHealth", &Car::ChangeHealth)
      .Op("StartBoost", &Car::StartBoost)
      .Op("BoostUp", &Car::BoostUp)
      .Op("DelayedDie", &Car::DelayedDie)
      .Op("Die", &Car::Die);
}

}  // namespace Velkaro
