#include "vehicles/VehicleTypes.h"

namespace Velkaro {

void RegisterVehicleTypes() {}

}  // namespace Velkaro
