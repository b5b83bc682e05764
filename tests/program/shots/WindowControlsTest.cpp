// Steering through the window's own event path: SDL events pushed into the queue the window loop polls,
// as a finger, a mouse, a keyboard and a gamepad would send them. Right turns the car right (its yaw
// rises), left turns it left. Needs a display (xvfb-run -a); without one every test skips.
#include "SharedDisplay.h"
#include "support/ShippedGameTest.h"
#include "support/ParamNames.h"

#include "app/WindowLoop.h"
#include "engine/ui/UiLayout.h"

#include <SDL.h>

#include <functional>

namespace {

struct Device {
  const char* name;
  int touchControls;  // the stored steering mode: 1 touch pad, 0 buttons
  // Pushes the events that start steering right (`right`) or left, and those that let go.
  std::function<void(class WindowControlsTest&, bool right)> push;
  std::function<void(class WindowControlsTest&)> release;
};

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

class WindowControlsTest : public velkaro_test::ShippedGameTest, public ::testing::WithParamInterface<Device> {
public:
  // The window pixel at `normalised` (x from the left, y from the bottom) inside the object at `path`.
  platform::Vec2 PointIn(const std::string& path, platform::Vec2 normalised) {
    platform::SceneObject* object = At(path);
    if (!object) return {};
    return platform::ui::PixelAt(platform::ui::RectOfObject(*object, {1280, 720}), normalised);
  }
  void Finger(Uint32 type, platform::Vec2 pixel, SDL_FingerID finger = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = pixel.x / 1280;
    e.tfinger.y = pixel.y / 720;
    Push(e);
  }
  void Mouse(Uint32 type, platform::Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(pixel.x);
    e.button.y = int(pixel.y);
    Push(e);
  }
  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }
  void Stick(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    Push(e);
  }

protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run -a";
    platform::Prefs().SetInt("TouchControls", GetParam().touchControls);
    Launch("GamePlay");
    window_ = platform::app::WindowLoop::Open(engine(), {.title = "controls",
                                                         .size = {1280, 720},
                                                         .assets = VELKARO_ASSETS_DIR,
                                                         .frames = kFrames,
                                                         .ads = &kits_->ads()});
    if (!window_) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
    display_.emplace();
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    Seconds(1.2f);  // the start delay
    window_->Run();  // the window's own events (focus, size) before the player's
  }

  float Yaw() { return world().FindByTag("Player")->transform().eulerAngles().y; }
  // The yaw the car turns by in the window's frames while the device steers one way, summed run by run:
  // a slow machine's frames are long, and a run of them may turn the car by more than half a circle.
  float Turn(bool right) {
    GetParam().push(*this, right);
    float turned = 0;
    for (int run = 0; run < 3; ++run) {
      const float before = Yaw();
      window_->Run();
      turned += platform::DeltaAngle(before, Yaw());
    }
    GetParam().release(*this);
    window_->Run();
    return turned;
  }

  // Frames per run: at most 1 s of game time, less than half a turn of the quickest car.
  static constexpr int kFrames = 10;
  std::unique_ptr<platform::app::WindowLoop> window_;
  std::optional<shots_test::SharedDisplayGuard> display_;
};

constexpr const char* kPad = "CanvasGame/LeftRight/TouchPad";
constexpr const char* kPauseButton = "CanvasGame/PauseButton";
// Where a palm might rest: the middle of the road, on no widget.
constexpr platform::Vec2 kRestingPlace{640, 300};
constexpr const char* kLeftButton = "CanvasGame/LeftRight/TapControls/LeftButton";
constexpr const char* kRightButton = "CanvasGame/LeftRight/TapControls/RightButton";

const Device kDevices[] = {
    {"finger on the pad", 1,
     [](WindowControlsTest& t, bool right) {
       t.Finger(SDL_FINGERDOWN, t.PointIn(kPad, {0.5f, 0.5f}));
       t.Finger(SDL_FINGERMOTION, t.PointIn(kPad, {right ? 0.9f : 0.1f, 0.5f}));
     },
     [](WindowControlsTest& t) { t.Finger(SDL_FINGERUP, t.PointIn(kPad, {0.5f, 0.5f})); }},
    {"finger on the pad while another rests", 1,
     [](WindowControlsTest& t, bool right) {
       t.Finger(SDL_FINGERDOWN, kRestingPlace, 3);
       t.Finger(SDL_FINGERDOWN, t.PointIn(kPad, {0.5f, 0.5f}));
       t.Finger(SDL_FINGERMOTION, t.PointIn(kPad, {right ? 0.9f : 0.1f, 0.5f}));
       t.Finger(SDL_FINGERMOTION, kRestingPlace + platform::Vec2{4, 2}, 3);
     },
     [](WindowControlsTest& t) {
       t.Finger(SDL_FINGERUP, t.PointIn(kPad, {0.5f, 0.5f}));
       t.Finger(SDL_FINGERUP, kRestingPlace, 3);
     }},
    {"mouse holding a button", 0,
     [](WindowControlsTest& t, bool right) {
       const platform::Vec2 at = t.PointIn(right ? kRightButton : kLeftButton, {0.5f, 0.5f});
       t.Mouse(SDL_MOUSEBUTTONDOWN, at);
     },
     [](WindowControlsTest& t) { t.Mouse(SDL_MOUSEBUTTONUP, {640, 360}); }},
    {"arrow keys", 1, [](WindowControlsTest& t, bool right) { t.Key(SDL_KEYDOWN, right ? SDLK_RIGHT : SDLK_LEFT); },
     [](WindowControlsTest& t) {
       t.Key(SDL_KEYUP, SDLK_RIGHT);
       t.Key(SDL_KEYUP, SDLK_LEFT);
     }},
    {"gamepad stick", 0, [](WindowControlsTest& t, bool right) { t.Stick(right ? 32767 : -32768); },
     [](WindowControlsTest& t) { t.Stick(0); }},
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

INSTANTIATE_TEST_SUITE_P(Devices, WindowControlsTest, ::testing::ValuesIn(kDevices), velkaro_test::CaseName<Device>);

TEST_P(WindowControlsTest, RightTurnsRightAndLeftTurnsLeft) {
  EXPECT_GT(Turn(true), 1) << "the yaw rises";
  EXPECT_LT(Turn(false), -1) << "the yaw falls";
}

class TwoFingersTest : public WindowControlsTest {};

INSTANTIATE_TEST_SUITE_P(Pad, TwoFingersTest, ::testing::Values(kDevices[0]), velkaro_test::CaseName<Device>);

// A thumb steering on the pad and the other tapping II: the run pauses, and the pause menu shows; its
// way back is RESUME.
TEST_P(TwoFingersTest, ASecondFingersTapOnPausePausesWhileThePadIsHeld) {
  Finger(SDL_FINGERDOWN, PointIn(kPad, {0.5f, 0.5f}));
  Finger(SDL_FINGERMOTION, PointIn(kPad, {0.8f, 0.5f}));
  window_->Run();
  ASSERT_NE(engine().clock().scale(), 0) << "the run goes on while the pad is held";
  const platform::Vec2 pause = PointIn(kPauseButton, {0.5f, 0.5f});
  Finger(SDL_FINGERDOWN, pause, 4);
  Finger(SDL_FINGERUP, pause, 4);
  window_->Run();
  EXPECT_EQ(engine().clock().scale(), 0) << "paused";
  EXPECT_TRUE(At("CanvasPause") && At("CanvasPause")->activeInHierarchy()) << "the pause menu is up";
  Finger(SDL_FINGERUP, PointIn(kPad, {0.8f, 0.5f}));
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYUP, SDLK_ESCAPE);
  window_->Run();
  EXPECT_NE(engine().clock().scale(), 0) << "back in the pause menu resumes the run";
}

}  // namespace
