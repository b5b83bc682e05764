#pragma once
// Shared set-up of the vehicle scenarios: the fixture run scene with physics over fresh preferences,
// class-wide handles cleared as at a fresh launch, and helpers to place cars and read what they show.
#include "support/GameFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ClipFiles.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/fakes/FakeKits.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiText.h"

#include <string>
#include <vector>

namespace velkaro_test {

/// Stands in for the game-over routine on the controller's object: records each "GameOver" delay.
class GameOverProbe : public platform::Component {
public:
  std::vector<float> delays;
  void GameOver(float delay) { delays.push_back(delay); }
};

class VehicleTest : public EngineTest {
protected:
  VehicleTest() : physics_(engine()) {
    RegisterAllTypesOnce();
    platform::types().Add<GameOverProbe>("GameOverProbe").Op("GameOver", &GameOverProbe::GameOver);
    engine().AddSystem(&physics_);
    platform::anim::InstallClipLoader(VELKARO_TEST_FIXTURES);
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    ResetClassWideState();
  }
  ~VehicleTest() override { engine().RemoveSystem(&physics_); }

  /// Loads the run scene; nothing is set up until the first frame, so fields may be changed first.
  void LoadRun() { ASSERT_TRUE(engine().scenes().LoadNow("Run")); }
  Velkaro::GameController& controller() { return *world().FindFirst<Velkaro::GameController>(); }
  Velkaro::Car& player() { return *world().FindPath("Player")->Get<Velkaro::Car>(); }

  /// A copy of the template `name` at `position`, facing `yaw` degrees.
  Velkaro::Car& Place(const std::string& name, platform::Vec3 position, float yaw = 0) {
    platform::SceneObject* source = world().Resolve(engine().scenes().Template(name));
    platform::SceneObject& copy = world().Copy(*source, position, platform::QuatFromEuler({0, yaw, 0}));
    return *copy.Get<Velkaro::Car>();
  }
  /// The trigger box on a car's root.
  static platform::Collider& TriggerOf(Velkaro::Car& car) { return *car.object().Get<platform::BoxCollider>(); }

  /// Root objects copied from the template `name` that are still in the scene.
  int CopiesOf(const std::string& name) {
    int n = 0;
    for (platform::SceneObject* root : world().Roots(world().activeScene())) {
      n += root->name() == name + " copy" && !root->isDestroyed();
    }
    return n;
  }
  bool Gone(platform::ObjectId id) { return world().Resolve(id) == nullptr; }
  platform::ui::UiImage& Image(const std::string& path) { return *world().FindPath(path)->Get<platform::ui::UiImage>(); }
  /// A yaw or roll read back in (-180, 180].
  static float Signed(float degrees) { return platform::DeltaAngle(0, degrees); }

  platform::kits::FakeKits kits_;
  platform::physics::PhysicsSystem physics_;
};

}  // namespace velkaro_test
