#pragma once
// Registers the components of shop, menus, audio and effects.
namespace Velkaro {
void RegisterMenuTypes();
}
