#pragma once
// Shared set-up of the shop, menu, audio and effect tests: every type registered once, one silent
// audio system for the program, and per test a fresh preference store, fresh kit fakes and the
// audio settings of a first launch.
#include "support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/fakes/FakeKits.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace menus_test {

class MenuTest : public velkaro_test::EngineTest {
protected:
  MenuTest();

  /// The object at `path` in the loaded scenes; throws (failing the test) when there is none.
  platform::SceneObject& At(std::string_view path);
  /// The component T on the object at `path`; throws when there is none.
  template <class T>
  T& Get(std::string_view path) {
    T* found = At(path).Get<T>();
    if (!found) throw std::runtime_error("no such component on " + std::string(path));
    return *found;
  }
  /// How many live objects carry `name`.
  int CountNamed(std::string_view name);

  platform::kits::FakeKits kits;
};

/// The program's one audio system.
platform::audio::AudioSystem& Audio();

}  // namespace menus_test
