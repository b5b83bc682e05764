#pragma once
// Shared set-up of the in-process fault tests: every component type the fixture scenes use, registered
// once per process.
#include "game/GameTypes.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/SoundSource.h"
#include "engine/ui/UiTypes.h"

namespace faults_test {

inline void RegisterTypes() {
  static const bool registered = [] {
    platform::ui::RegisterUiTypes();
    platform::anim::RegisterAnimTypes();
    platform::audio::RegisterAudioTypes();
    Velkaro::RegisterGameTypes();
    return true;
  }();
  (void)registered;
}

}  // namespace faults_test
