/*
 * Clears the static handles and sets the static values to fixed starting ones, volumes to 1 and
 * consent to false.
 */
#include "game/ClassWideState.h"

#include "game/flow/GameController.h"
#include "game/flow/VKItem.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "game/menus/AudioControl.h"
#include "game/services/Consent.h"
#include "game/services/ConsentScript.h"
#include "game/vehicles/Car.h"

namespace Velkaro {

// A static added to a game class needs its line here, or it carries over into the next run.
void ResetClassWideState() {
  GameController::_instance.reset();
  GameController::levelRetryCount = 0;
  VKSpawnAroundObject::gameController.reset();
  VKItem::gameController.reset();
  Car::gameController.reset();
  Car::targetPlayer.reset();
  AudioControl::currentMusicVolume = 1;
  AudioControl::currentSoundVolume = 1;
  ConsentScript::consentValue = false;
  Consent::AppQuitting();  // the previous run's process has ended
}

}  // namespace Velkaro
