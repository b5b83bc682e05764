#pragma once
// Registers the components of vehicles and touch input.
namespace Velkaro {
void RegisterVehicleTypes();
}
