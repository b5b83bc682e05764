/*
 * Calls the Register function of each vehicle and touch component in turn; those of
 * SimpleTouchController and SirenSound add their name and fields to the type registry.
 * TiltSteering has none, being a plain class and not a component.
 */
#include "game/vehicles/VehicleTypes.h"

#include "game/vehicles/BossController.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EngineSound.h"
#include "game/vehicles/InfoTouches.h"
#include "game/vehicles/PadFade.h"
#include "game/vehicles/PadSide.h"
#include "game/vehicles/PlayerMoveController.h"
#include "game/vehicles/SimpleTouchController.h"
#include "game/vehicles/SirenSound.h"

namespace Velkaro {

void RegisterVehicleTypes() {
  Car::Register();
  BossController::Register();
  SimpleTouchController::Register();
  PlayerMoveController::Register();
  InfoTouches::Register();
  PadSide::Register();
  EngineSound::Register();
  SirenSound::Register();
  PadFade::Register();
}

}  // namespace Velkaro
