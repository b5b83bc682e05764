/*
 * Registers the placeholder component and its single operation by name.
 */
#include "services/Analytics.h"

#include "platform/core/TypeRegistry.h"

void Analytics::Register() { platform::types().Add<Analytics>("Analytics").Op("CallAna", &Analytics::CallAna); }
