// The menus with a gamepad only, through the window's own event path (SDL controller events pushed
// into the queue the window loop polls): the consent answer, Back on the menu and the ad it shows, the
// ad closed with A without touching the menu beneath, PLAY, and B from the shop. Needs a display
// (xvfb-run -a); without one every test skips.
#include "SharedDisplay.h"
#include "support/ShippedGameTest.h"

#include "app/WindowLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiFocus.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

class GamepadMenusTest : public velkaro_test::ShippedGameTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run -a";
    std::ofstream(data_ / "ads.json") << R"({"loadSeconds": 0.05, "initSeconds": 0.05, "autoWatch": "manual"})";
    Restart();
    Launch("Launch");
    window_ = platform::app::WindowLoop::Open(engine(), {.title = "gamepad",
                                                         .size = {1280, 720},
                                                         .assets = VELKARO_ASSETS_DIR,
                                                         .frames = 2,
                                                         .ads = &kits_->ads()});
    if (!window_) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
    display_.emplace();
    window_->Run();
  }

  // A press and a release of `button`, each through a few of the window's frames.
  void Press(SDL_GameControllerButton button) {
    for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.cbutton.which = 0;
      e.cbutton.button = Uint8(button);
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      window_->Run();
    }
  }
  [[nodiscard]] bool WindowUntil(const std::function<bool()>& done, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "waited in vain for " << what << " (scene " << Scene() << ")";
        return false;
      }
      window_->Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool CardUp() { return kits_->ads().Overlays().card.has_value(); }
  std::string Focused() {
    platform::ui::UiFocus* focus = platform::ui::UiFocus::Current();
    platform::ui::UiButton* button = focus ? focus->Focused({1280, 720}) : nullptr;
    return button ? button->object().path() : "nothing";
  }

  std::unique_ptr<platform::app::WindowLoop> window_;
  std::optional<shots_test::SharedDisplayGuard> display_;
};

TEST_F(GamepadMenusTest, ConsentMenuAdAndShopAnswerTheGamepadAlone) {
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Focused(), "nothing") << "A on the unfocused dialog answers nothing";
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  ASSERT_EQ(Focused(), "Consent/Dialog/Base/Yes");
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(WindowUntil([&] { return Scene() == "StartMenu"; }, "the menu"));
  EXPECT_EQ(platform::Prefs().GetInt("ConsentAccepted", 0), 1);

  ASSERT_TRUE(WindowUntil([&] { return log_.Contains("HandleAdLoaded event received"); }, "an interstitial"));
  Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(WindowUntil([&] { return CardUp(); }, "Back's interstitial"));
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_TRUE(CardUp());
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(WindowUntil([&] { return !CardUp(); }, "A to close the ad"));
  for (int i = 0; i < 20; ++i) window_->Run();
  EXPECT_EQ(Scene(), "StartMenu") << "A closed the ad and played nothing";
  EXPECT_EQ(Focused(), "CanvasMenu/Center/Play") << "the d-pad under the ad moved nothing";

  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(WindowUntil([&] { return Scene() == "GamePlay" && Focused() == "CanvasShop/Base/Select"; }, "the shop"));
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(WindowUntil([&] { return Scene() == "StartMenu"; }, "B back to the menu"));
}

}  // namespace
