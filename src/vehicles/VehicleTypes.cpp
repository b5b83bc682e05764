/*
 * Gathers the registration of the vehicle and touch components behind one function, which calls
 * each type's own static Register in turn.
 */
#include "vehicles/VehicleTypes.h"

#include "vehicles/BossController.h"
#include "vehicles/Car.h"
#include "vehicles/InfoTouches.h"
#include "vehicles/PadSide.h"
#include "vehicles/PlayerMoveController.h"
#include "vehicles/SimpleTouchController.h"

namespace Velkaro {

void RegisterVehicleTypes() {
  Car::Register();
  BossController::Register();
  SimpleTouchController::Register();
  PlayerMoveController::Register();
  InfoTouches::Register();
  PadSide::Register();
}

}  // namespace Velkaro
