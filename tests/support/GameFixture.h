#pragma once
// Set-up every game fixture shares: the component types a game scene names, and the game's
// class-wide values put back as a fresh launch finds them.
#include "support/GameTest.h"

#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/VKItem.h"
#include "game/VKSpawnAroundObject.h"
#include "services/ConsentScript.h"
#include "ui/AudioControl.h"
#include "vehicles/Car.h"

namespace velkaro_test {

/// Registers every engine and game component type, once per test program.
inline void RegisterAllTypesOnce() {
  static const bool registered = [] {
    RegisterEngineTypes();
    Velkaro::RegisterGameTypes();
    return true;
  }();
  (void)registered;
}

/// Clears the game's class-wide handles and values: they outlive an engine, and a stale handle could
/// point into the next test's world.
inline void ResetClassWideState() {
  Velkaro::GameController::_instance.reset();
  Velkaro::GameController::levelRetryCount = 0;
  Velkaro::VKSpawnAroundObject::gameController.reset();
  Velkaro::VKItem::gameController.reset();
  Velkaro::Car::gameController.reset();
  Velkaro::Car::targetPlayer.reset();
  Velkaro::AudioControl::currentMusicVolume = 1;
  Velkaro::AudioControl::currentSoundVolume = 1;
  ConsentScript::consentValue = false;
}

}  // namespace velkaro_test
