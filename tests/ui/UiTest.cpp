/*
 * Gives UI tests a common starting point and two ways to look into the world. The constructor
 * registers types and creates a silent audio system once per process, then resets the volumes,
 * preferences and static game state that would otherwise leak from one test into the next. The
 * lookups then search whatever objects the test has built.
 */
#include "UiTest.h"

#include "game/GameController.h"
#include "game/GameTypes.h"
#include "platform/anim/ClipFiles.h"
#include "platform/anim/ParticleEmitter.h"
#include "platform/audio/SoundSource.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/scene/TextMesh.h"
#include "platform/ui/UiTypes.h"
#include "ui/AudioControl.h"
#include "vehicles/Car.h"

#include <functional>

namespace ui_test {
namespace {

// The static's initializer runs on the first call only, so later fixtures skip registration.
void RegisterOnce() {
  static const bool registered = [] {
    platform::ui::RegisterUiTypes();
    platform::anim::RegisterAnimTypes();
    platform::render::RegisterRenderTypes();
    platform::audio::RegisterAudioTypes();
    Velkaro::RegisterGameTypes();
    return true;
  }();
  (void)registered;
}

}  // namespace

// Built on first use and shared by every later caller.
platform::audio::AudioSystem& Audio() {
  static platform::audio::AudioSystem audio{{.output = platform::audio::AudioOutput::Silent}};
  return audio;
}

UiTest::UiTest() {
  RegisterOnce();
  Audio();
  platform::audio::SetListenerVolume(1);
  platform::anim::InstallClipLoader(VELKARO_TEST_FIXTURES);
  platform::InstallPrefs(platform::PreferenceStore::InMemory());
  // Class-wide values outlive an engine; a fresh launch starts without them.
  Velkaro::GameController::_instance.reset();
  Velkaro::Car::gameController.reset();
  Velkaro::Car::targetPlayer.reset();
  Velkaro::AudioControl::currentMusicVolume = 1;
  Velkaro::AudioControl::currentSoundVolume = 1;
}

// Throws on a wrong path, so callers never hold a null.
platform::SceneObject& UiTest::At(std::string_view path) {
  platform::SceneObject* found = world().FindPath(path);
  if (!found) throw std::runtime_error("no object at " + std::string(path));
  return *found;
}

int UiTest::CountNamed(std::string_view name) {
  int count = 0;
  std::function<void(platform::SceneObject&)> visit = [&](platform::SceneObject& o) {
    // A destroyed object is not counted, but its children are still visited.
    if (!o.isDestroyed() && o.name() == name) ++count;
    for (platform::ObjectId child : o.children()) {
      if (platform::SceneObject* c = world().Resolve(child)) visit(*c);
    }
  };
  // Kept objects have roots of their own, outside the active scene's.
  for (int scene : {world().activeScene(), platform::World::kKept}) {
    for (platform::SceneObject* root : world().Roots(scene)) visit(*root);
  }
  return count;
}

}  // namespace ui_test
