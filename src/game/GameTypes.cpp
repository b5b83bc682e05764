/*
 * One entry point that runs the flow, vehicle, menu and service registrations in that order.
 */
#include "game/GameTypes.h"

#include "game/FlowTypes.h"
#include "services/ServiceTypes.h"
#include "ui/MenuTypes.h"
#include "vehicles/VehicleTypes.h"

namespace Velkaro {

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterVehicleTypes();
  RegisterMenuTypes();
  RegisterServiceTypes();
}

}  // namespace Velkaro
