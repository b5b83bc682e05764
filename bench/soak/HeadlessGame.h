#pragma once
// The game as `velkaro --headless` runs it, inside another program: every component type, the clip and
// material loaders and the string tables (in English) over the shipped assets, a silent audio system,
// the physics system, the end-of-frame preference commit and a headless renderer drawing the scene and
// interface. The preference store is in memory and the outside kits are recording fakes, so nothing
// touches the disk.
#include "app/Program.h"
#include "game/GameTypes.h"
#include "engine/anim/ClipFiles.h"
#include "engine/anim/ParticleEmitter.h"
#include "app/PrefsCommitSystem.h"
#include "app/ScenePresenter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/data/Texts.h"
#include "engine/kits/fakes/FakeKits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"

#include <filesystem>

namespace velkaro_soak {

/// Registers every engine and game component type, once per process.
inline void RegisterAllTypes() {
  static const bool registered = [] {
    platform::app::RegisterEngineTypes();
    Velkaro::RegisterGameTypes();
    return true;
  }();
  (void)registered;
}

class HeadlessGame {
public:
  /// A fresh engine over `assets` with random seed `seed`, fresh preferences and fresh kit fakes,
  /// drawing with `renderer` (a window's, to time the drawing too).
  explicit HeadlessGame(uint32_t seed, const std::filesystem::path& assets = VELKARO_ASSETS_DIR,
                        std::unique_ptr<platform::render::Renderer> renderer = platform::render::MakeHeadlessRenderer())
      : audio_({platform::audio::AudioOutput::Silent, assets / "sounds"}),
        engine_(Settings(assets, seed)),
        physics_(engine_),
        presenter_(engine_, std::move(renderer), assets) {
    engine_.AddSystem(&physics_);
    engine_.AddSystem(&prefsCommit_);
  }
  ~HeadlessGame() {
    engine_.RemoveSystem(&prefsCommit_);
    engine_.RemoveSystem(&physics_);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  platform::Engine& engine() { return engine_; }
  platform::physics::PhysicsSystem& physics() { return physics_; }
  platform::kits::FakeKits& kits() { return kits_; }
  platform::app::ScenePresenter& presenter() { return presenter_; }

private:
  // Runs before any member that loads assets or reads preferences.
  static platform::Engine::Settings Settings(const std::filesystem::path& assets, uint32_t seed) {
    RegisterAllTypes();
    platform::anim::InstallClipLoader(assets);
    platform::render::InstallMaterialLoader(assets);
    platform::InstallTexts(platform::Texts::Load(assets / "strings"));
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    return {assets, seed};
  }

  platform::kits::FakeKits kits_;
  platform::audio::AudioSystem audio_;
  platform::Engine engine_;
  platform::physics::PhysicsSystem physics_;
  platform::app::PrefsCommitSystem prefsCommit_;
  platform::app::ScenePresenter presenter_;
};

}  // namespace velkaro_soak
