#pragma once
// Registers the online boards' component types.

namespace Velkaro {

void RegisterBoardTypes();

}  // namespace Velkaro
