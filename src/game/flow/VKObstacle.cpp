/*
 * Turns a car's stay inside the trigger into repeated hits. OnTriggerStayed first asks
 * TakeHitTurn, which rations hits per car through the recovering_ list; a granted hit changes
 * health and plays effects for whichever car it is, while the run's statistics and the value pop
 * are kept for the car tagged Player.
 */
#include "game/flow/VKObstacle.h"

#include "game/flow/ValuePop.h"

#include "game/flow/Placement.h"
#include "game/flow/RunSounds.h"
#include "game/flow/RunStats.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/vehicles/Car.h"

namespace Velkaro {

void VKObstacle::OnStarted() { TurnRandomly(transform(), randomRotation); }

// The car's own hit effect shows only while the next hit would leave it alive.
void VKObstacle::OnTriggerStayed(platform::Collider& other) {
  if (object().isDestroyed()) return;
  Car* car = other.object().Get<Car>();
  if (!car || !TakeHitTurn(car->object().id())) return;
  bool onPlayer = car->object().tag() == "Player";
  if (onPlayer) {
    RunStats::Current().obstaclesHit.insert(object().id());
    RunStats::Current().NoteHitOnPlayer(object());
  }
  car->ChangeHealth(-damage);
  platform::World& world = platform::GetWorld();
  platform::Vec3 position = transform().position();
  platform::Quat rotation = transform().rotation();
  // Health is read after ChangeHealth: with damage 1, a reading of 2 shows the car's effect (2 - 1
  // > 0), a reading of 1 does not.
  if (car->health - damage > 0 && car->hitEffect) world.PlayEffect(car->hitEffect->object(), position, rotation);
  if (hitEffect) world.PlayEffect(hitEffect->object(), position, rotation);
  if (onPlayer) ShowValuePop(valuePop, position, -damage);
  PlayRunSound(hitSound, 1, position);
  if (removeOnHit) world.Destroy(object());
}

bool VKObstacle::TakeHitTurn(platform::ObjectId car) {
  // Without an interval the list is left alone and each call is a hit.
  if (hitInterval <= 0) return true;
  double now = platform::GetClock().time();
  // Expired entries go before the search, so a match below means the car is still recovering, and
  // a car has at most one entry. With an interval of 0.5, a hit at 10.0 stores 10.5; a contact at
  // 10.4 is refused, and one at 10.5 drops the entry and hits again.
  std::erase_if(recovering_, [now](const Recovering& r) { return r.until <= now; });
  for (const Recovering& r : recovering_) {
    if (r.car == car) return false;
  }
  recovering_.push_back({car, now + hitInterval});
  return true;
}

void VKObstacle::ResetColor() {
  auto* renderer = object().Get<platform::render::MeshRenderer>();
  if (!renderer) return;
  if (platform::render::MaterialRef material = renderer->EditableMaterial(0)) {
    material->SetColor(platform::render::kEmissionProperty, platform::render::Color(0, 0, 0, 1));
  }
}

void VKObstacle::Register() {
  platform::types()
      .Add<VKObstacle>("VKObstacle")
      .Field("damage", &VKObstacle::damage)
      .Field("hitInterval", &VKObstacle::hitInterval)
      .Field("hitEffect", &VKObstacle::hitEffect)
      .Field("valuePop", &VKObstacle::valuePop)
      .Field("hitSound", &VKObstacle::hitSound)
      .Field("removeOnHit", &VKObstacle::removeOnHit)
      .Field("randomRotation", &VKObstacle::randomRotation)
      .Op("ResetColor", &VKObstacle::ResetColor);
}

}  // namespace Velkaro
