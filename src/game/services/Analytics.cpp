/*
 * Registers the component with CallAna as its single bindable operation.
 */
#include "game/services/Analytics.h"

#include "engine/core/TypeRegistry.h"

void Analytics::Register() { platform::types().Add<Analytics>("Analytics").Op("CallAna", &Analytics::CallAna); }
