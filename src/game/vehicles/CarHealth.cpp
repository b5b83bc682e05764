// Health and its displays, contact damage, the enemy spin-out, removal and boosts of a car.
#include "game/vehicles/Car.h"

#include "game/flow/GameController.h"
#include "game/flow/RunSounds.h"
#include "game/flow/RunStats.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/data/Texts.h"
#include "engine/physics/Collider.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/ui/UiText.h"
#include "game/menus/PlayerSettings.h"
#include "game/vehicles/DecimalText.h"

#include <algorithm>

namespace Velkaro {

using platform::SceneObject;

namespace {

constexpr float kGameOverDelay = 1.2f;   // seconds before the game-over screen
constexpr float kDeathTimeScale = 0.5f;  // slow motion for the rest of the run
constexpr float kSpinOutTarget = -10;    // times the car's forward: a point near the world origin
constexpr float kLongestSpinOut = 0.8f;  // seconds
constexpr float kBoostStep = 0.03f;      // seconds between two drains of the boost bar
constexpr float kLoudestRam = 4;         // damage of a ram heard at full loudness (a boss's)
constexpr float kSoftestRam = 0.35f;     // loudness of the lightest ram

// Heavier rams sound louder: from kSoftestRam for no damage up to full at kLoudestRam.
float RamLoudness(int damage) {
  return kSoftestRam + (1 - kSoftestRam) * std::clamp(float(damage) / kLoudestRam, 0.0f, 1.0f);
}

}  // namespace

void Car::ChangeHealth(float changeValue) {
  health = std::min(health + changeValue, healthMax);
  if (healthBar) {
    if (platform::ui::UiImage* fill = healthBarFill.get()) fill->SetFillAmount(HealthFraction());
  }
  bool isPlayer = IsPlayerCar();
  if (changeValue < 0 && isPlayer) {
    ShakeCamera();
    FeelBlow(health <= 0 ? 1 : -changeValue / kLoudestRam);
  }
  if (health <= 0) {
    GameController* controller = gameController.get();
    Car* player = controller ? controller->playerObject.get() : nullptr;
    if (player && player != this) {
      DelayedDie();
    } else {
      Die();
    }
    if (player == this) {
      controller->object().Message("GameOver", kGameOverDelay);
      platform::GetClock().SetScale(kDeathTimeScale);
    }
  }
  if (isPlayer) ShowPlayerHealth();
}

float Car::HealthFraction() const {
  // A car set up with no health shows an empty bar rather than 0 / 0.
  return healthMax > 0 ? health / healthMax : 0;
}

void Car::ShakeCamera() {
  if (ReducedMotionOn()) return;
  platform::render::CameraComponent* camera = platform::render::CameraComponent::Main();
  SceneObject* rig = camera ? camera->object().parent() : nullptr;
  if (auto* animation = rig ? rig->Get<platform::anim::Animation>() : nullptr) animation->Play();
}

void Car::ShowPlayerHealth() {
  platform::Transform* canvas = gameController->healthCanvas.get();
  if (!canvas) return;
  SceneObject& panel = canvas->object();
  if (SceneObject* full = panel.FindChild("Full")) {
    if (auto* image = full->Get<platform::ui::UiImage>()) image->SetFillAmount(HealthFraction());
  }
  if (SceneObject* text = panel.FindChild("Text")) {
    if (auto* label = text->Get<platform::ui::UiText>()) label->SetLocalText(platform::LocalText::OfNumber(DecimalText(health)));
  }
  if (auto* animation = panel.Get<platform::anim::Animation>()) animation->Play();
}

void Car::OnTriggerStayed(platform::Collider& other) {
  if (hurtDelayCount > 0) return;
  Car* victim = other.object().Get<Car>();
  if (!victim) return;
  hurtDelayCount = hurtDelay;
  if (victim->IsPlayerCar()) RunStats::Current().NoteHitOnPlayer(object());
  if (IsPlayerCar()) FeelBlow(RamLoudness(damage) * 0.5f);  // the player's own ram: a lighter buzz
  victim->ChangeHealth(-float(damage));
  if (health - float(damage) > 0) CopyEffect(hitEffect);
  PlayRunSound(hitSound, RamLoudness(damage), transform().position());
}

void Car::DelayedDie() {
  SceneObject* newParent = chassis ? &chassis->object() : nullptr;
  for (index = 0; index < int(wheels.size()); ++index) {
    if (platform::Transform* wheel = wheels[index].get()) wheel->object().SetParent(newParent, true);
  }
  targetPosition = transform().forward() * kSpinOutTarget;
  platform::Random& random = platform::GetRandom();
  leanAngle = float(random.Range(100, 300));
  driftAngle = float(random.Range(100, 150));
  CallAfter("Die", random.Range(0.0f, kLongestSpinOut));
}

void Car::Die() {
  CopyEffect(deathEffect);
  PlayRunSound(deathSound, 1, transform().position());
  platform::GetWorld().Destroy(object());
}

void Car::StartBoost() {
  platform::ui::UiImage* fill = BoostFill();
  if (!fill) {
    platform::GetWorld().LogOnce("car " + object().path() +
                                 " cannot boost: it needs a boostBar whose first child has an image "
                                 "(the player's car finds CanvasGame/boostBar)");
    return;
  }
  fill->SetFillAmount(1);
  boostBar->SetActive(true);
  orginal_speed = speed;
  speed += boostSpeed;
  StartRoutine(startConsumeBoost());
}

platform::Routine Car::startConsumeBoost() {
  // Every running boost drains the one bar, so the fill is read from it at each step.
  for (platform::ui::UiImage* fill = BoostFill(); fill && fill->fillAmount() > 0; fill = BoostFill()) {
    co_await platform::WaitSeconds(kBoostStep);
    if (platform::ui::UiImage* now = BoostFill()) now->SetFillAmount(now->fillAmount() - boostFactor);
  }
  NormailizedSpeed();
}

void Car::BoostUp(float amount) {
  orginal_speed = speed;
  speed += amount;
}

bool Car::Boosting() const {
  const SceneObject* bar = boostBar.get();
  return bar && bar->activeInHierarchy();
}

platform::ui::UiImage* Car::BoostFill() const {
  SceneObject* bar = boostBar.get();
  return bar ? ImageOnFirstChild(*bar) : nullptr;
}

}  // namespace Velkaro
