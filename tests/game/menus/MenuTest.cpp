/*
 * Resets the state that outlives a single test, such as preferences, listener volume and
 * class-wide values, before each test body runs, and looks up objects in the world by path or by
 * name.
 */
#include "MenuTest.h"

#include "engine/anim/ClipFiles.h"
#include "support/GameFixture.h"

#include <functional>

namespace menus_test {

platform::audio::AudioSystem& Audio() { return velkaro_test::SilentAudio(); }

MenuTest::MenuTest() {
  velkaro_test::RegisterAllTypesOnce();
  Audio();
  platform::audio::SetListenerVolume(1);
  platform::anim::InstallClipLoader(VELKARO_TEST_FIXTURES);
  platform::InstallPrefs(platform::PreferenceStore::InMemory());
  velkaro_test::ResetClassWideState();
}

platform::SceneObject& MenuTest::At(std::string_view path) {
  platform::SceneObject* found = world().FindPath(path);
  if (!found) throw std::runtime_error("no object at " + std::string(path));
  return *found;
}

int MenuTest::CountNamed(std::string_view name) {
  int count = 0;
  std::function<void(platform::SceneObject&)> visit = [&](platform::SceneObject& o) {
    // A destroyed object is not counted, but its children are still visited.
    if (!o.isDestroyed() && o.name() == name) ++count;
    for (platform::ObjectId child : o.children()) {
      if (platform::SceneObject* c = world().Resolve(child)) visit(*c);
    }
  };
  // Kept objects have roots of their own outside the active scene, so both sets are walked.
  for (int scene : {world().activeScene(), platform::World::kKept}) {
    for (platform::SceneObject* root : world().Roots(scene)) visit(*root);
  }
  return count;
}

}  // namespace menus_test
