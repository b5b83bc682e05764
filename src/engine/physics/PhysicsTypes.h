#pragma once
// Registers the collider and body components for scene data.
namespace platform::physics {
void RegisterPhysicsTypes();
}
