/*
 * Adds the flow components to the type registry in one call, each through its own Register, which
 * lists the fields and operations that can be reached by name; a new flow component needs its line
 * here.
 */
#include "game/flow/FlowTypes.h"

#include "game/flow/BossSpwaner.h"
#include "game/flow/GameController.h"
#include "game/flow/RunSounds.h"
#include "game/flow/VKItem.h"
#include "game/flow/VKObstacle.h"
#include "game/flow/VKRemoveAfterTime.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "game/flow/Scenery.h"
#include "game/flow/CameraLean.h"

namespace Velkaro {

void RegisterFlowTypes() {
  GameController::Register();
  VKSpawnAroundObject::Register();
  BossSpwaner::Register();
  VKItem::Register();
  VKObstacle::Register();
  VKRemoveAfterTime::Register();
  RunSounds::Register();
  Scenery::Register();
  CameraLean::Register();
}

}  // namespace Velkaro
