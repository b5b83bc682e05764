/*
 * Counts a delay down, then takes speed from the boss's car each frame and destroys the car's
 * object once speed reaches zero or less.
 */
#include "game/vehicles/BossController.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/vehicles/Car.h"

namespace Velkaro {

void BossController::OnEnabled() { _bossVehicle = object().Get<Car>(); }

void BossController::OnFrame() {
  float dt = platform::GetClock().delta();
  if (spawnRateCount > 0) {
    // The frame that uses up the time still returns, so slowing starts on the next one; speed 10
    // at a drop of 5 then lasts two seconds.
    spawnRateCount -= dt;
    return;
  }
  Car* car = _bossVehicle.get();
  if (!car) return;
  car->speed -= dt * speedDropFactor;
  if (car->speed <= 0) platform::GetWorld().Destroy(car->object());
}

void BossController::Register() {
  platform::types()
      .Add<BossController>("BossController")
      .Field("spawnRateCount", &BossController::spawnRateCount)
      .Field("speedDropFactor", &BossController::speedDropFactor)
      .Field("_bossVehicle", &BossController::_bossVehicle);
}

}  // namespace Velkaro
