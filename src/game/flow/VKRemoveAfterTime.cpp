/*
 * Asks for the removal of its object when the component starts, after a delay in scaled seconds
 * that the scene can set.
 */
#include "game/flow/VKRemoveAfterTime.h"

#include "engine/core/TypeRegistry.h"

namespace Velkaro {

void VKRemoveAfterTime::OnStarted() { RemoveAfter(removeAfterTime); }

void VKRemoveAfterTime::Register() {
  platform::types()
      .Add<VKRemoveAfterTime>("VKRemoveAfterTime")
      .Field("removeAfterTime", &VKRemoveAfterTime::removeAfterTime)
      .RemovesObjectAfter(&VKRemoveAfterTime::removeAfterTime);
}

}  // namespace Velkaro
