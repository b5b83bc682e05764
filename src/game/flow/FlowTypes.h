#pragma once
// Registers the components of game flow (game controller, spawners, pickups).
namespace Velkaro {
void RegisterFlowTypes();
}
