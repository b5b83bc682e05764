#include "game/flow/VKObstacle.h"

#include "game/flow/ValuePop.h"

#include "game/flow/Placement.h"
#include "game/flow/RunStats.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/vehicles/Car.h"

namespace Velkaro {

void VKObstacle::OnStarted() { TurnRandomly(transform(), randomRotation); }

// No cooldown: a car inside loses `damage` at every physics step. The car's own hit effect shows
// only while the next hit would leave it alive.
void VKObstacle::OnTriggerStayed(platform::Collider& other) {
  if (object().isDestroyed()) return;
  Car* car = other.object().Get<Car>();
  if (!car) return;
  if (car->object().tag() == "Player") {
    RunStats::Current().obstaclesHit.insert(object().id());
    RunStats::Current().NoteHitOnPlayer(object());
  }
  car->ChangeHealth(-damage);
  platform::World& world = platform::GetWorld();
  platform::Vec3 position = transform().position();
  platform::Quat rotation = transform().rotation();
  if (car->health - damage > 0 && car->hitEffect) world.Copy(car->hitEffect->object(), position, rotation);
  if (hitEffect) world.Copy(hitEffect->object(), position, rotation);
  if (removeOnHit) world.Destroy(object());
}

// Once per entry, not per step: the pop says that a hit happened and what each step of it costs.
void VKObstacle::OnTriggerEntered(platform::Collider& other) {
  if (object().isDestroyed() || other.object().tag() != "Player" || !other.object().Get<Car>()) return;
  ShowValuePop(valuePop, transform().position(), -damage);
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
      .Field("hitEffect", &VKObstacle::hitEffect)
      .Field("valuePop", &VKObstacle::valuePop)
      .Field("removeOnHit", &VKObstacle::removeOnHit)
      .Field("randomRotation", &VKObstacle::randomRotation)
      .Op("ResetColor", &VKObstacle::ResetColor);
}

}  // namespace Velkaro
