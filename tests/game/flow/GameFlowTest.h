#pragma once
// Shared set-up of the game-flow scenarios: the fixture gameplay scene over fresh preferences and
// recording kits, with class-wide handles cleared as at a fresh launch.
#include "support/GameFixture.h"

#include "engine/anim/ClipFiles.h"
#include "engine/kits/fakes/FakeKits.h"
#include "engine/ui/UiText.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleTouchController.h"

#include <string>
#include <vector>

namespace velkaro_test {

class GameFlowTest : public EngineTest {
protected:
  GameFlowTest() {
    RegisterAllTypesOnce();
    platform::anim::InstallClipLoader(VELKARO_TEST_FIXTURES);
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    ResetClassWideState();
    // With ads removed every interstitial request leaves one recognisable line.
    prefs().SetInt("RemoveAds", 1);
  }

  static platform::PreferenceStore& prefs() { return platform::Prefs(); }

  /// Loads the fixture gameplay scene and runs its first frame (first activation).
  Velkaro::GameController& LoadGamePlay() {
    EXPECT_TRUE(engine().scenes().LoadNow("GamePlay"));
    Frames(1);
    return controller();
  }
  Velkaro::GameController& controller() {
    Velkaro::GameController* found = world().FindFirst<Velkaro::GameController>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  /// Starts a run as the shop does and runs frames until the start delay is over.
  Velkaro::GameController& StartRun() {
    Velkaro::GameController& c = controller();
    c.StartGame();
    Seconds(1.1f);
    return c;
  }
  Velkaro::Car& player() { return *controller().playerObject; }

  void Press(const std::string& button) {
    engine().input().PressButton(button);
    Frames(1);
    engine().input().ReleaseButton(button);
  }
  int InterstitialRequests() const { return log_.Count("Ads Are Removed. No Ads will be Shown."); }
  platform::SceneObject* Find(const std::string& path) { return world().FindPath(path); }
  std::string Text(const std::string& path) {
    platform::SceneObject* object = Find(path);
    return object ? object->Get<platform::ui::UiText>()->text : "<no " + path + ">";
  }
  /// Names of the root objects copied from `templateName`, in creation order.
  std::vector<platform::SceneObject*> CopiesOf(const std::string& templateName) {
    std::vector<platform::SceneObject*> found;
    for (platform::SceneObject* root : world().Roots(world().activeScene())) {
      if (root->name() == templateName + " copy" && !root->isDestroyed()) found.push_back(root);
    }
    return found;
  }

  platform::kits::FakeKits kits_;
};

}  // namespace velkaro_test
