/*
 * Passes registration on to each area of the game in turn; a new area needs its own call here.
 */
#include "game/GameTypes.h"

#include "game/boards/BoardTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/vehicles/VehicleTypes.h"

namespace Velkaro {

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterVehicleTypes();
  RegisterMenuTypes();
  RegisterServiceTypes();
  RegisterBoardTypes();
}

}  // namespace Velkaro
