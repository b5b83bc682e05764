#pragma once
// An engine test with the engine's own systems a game scene needs headless: physics (colliders,
// ray casts, trigger reports), every engine component type registered, an in-memory preference
// store and fake outside kits.
#include "app/Program.h"
#include "support/EngineTest.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/SoundSource.h"
#include "engine/kits/Kits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"

namespace velkaro_test {

using platform::app::RegisterEngineTypes;

class GameTest : public EngineTest {
protected:
  explicit GameTest(std::string assets = VELKARO_TEST_FIXTURES) : EngineTest(std::move(assets)), physics_(engine()) {
    RegisterEngineTypes();
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    platform::kits::ResetKits();
    engine().AddSystem(&physics_);
  }
  ~GameTest() override { engine().RemoveSystem(&physics_); }

  platform::physics::PhysicsSystem physics_;
};

}  // namespace velkaro_test
