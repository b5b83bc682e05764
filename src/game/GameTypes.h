#pragma once
// Registers every game component and record with the engine's type registry.
namespace Velkaro {
void RegisterGameTypes();
}
