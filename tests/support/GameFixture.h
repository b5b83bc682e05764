#pragma once
// Set-up every game fixture shares: the component types a game scene names, the game's class-wide
// values put back as a fresh launch finds them, and one silent audio system.
#include "support/GameTest.h"

#include "game/ClassWideState.h"
#include "game/flow/GameController.h"
#include "game/GameTypes.h"
#include "game/flow/VKItem.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "engine/audio/AudioSystem.h"
#include "game/services/Consent.h"
#include "game/services/ConsentScript.h"
#include "game/menus/AudioControl.h"
#include "game/vehicles/Car.h"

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
inline void ResetClassWideState() { Velkaro::ResetClassWideState(); }

/// The test program's one audio system, silent; made on first use and kept to the end, so that
/// clips resolve the same way in every test.
inline platform::audio::AudioSystem& SilentAudio() {
  static platform::audio::AudioSystem audio{{.output = platform::audio::AudioOutput::Silent}};
  return audio;
}

}  // namespace velkaro_test
