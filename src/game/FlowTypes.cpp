/*
 * Calls the Register function of each flow component in turn, which enters its name and fields in
 * the platform's type registry; another component takes one more call.
 */
#include "game/FlowTypes.h"

#include "game/BossSpwaner.h"
#include "game/GameController.h"
#include "game/VKItem.h"
#include "game/VKObstacle.h"
#include "game/VKRemoveAfterTime.h"
#include "game/VKSpawnAroundObject.h"
#include "game/Scenery.h"
#include "game/CameraLean.h"

namespace Velkaro {

void RegisterFlowTypes() {
  GameController::Register();
  VKSpawnAroundObject::Register();
  BossSpwaner::Register();
  VKItem::Register();
  VKObstacle::Register();
  VKRemoveAfterTime::Register();
  Scenery::Register();
  CameraLean::Register();
}

}  // namespace Velkaro
