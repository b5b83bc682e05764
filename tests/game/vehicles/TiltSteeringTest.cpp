// Steering by tilting the phone: the lean when steering begins is straight ahead, a dead zone around it
// steers straight, the steering grows to full and no further; on the shipped game a run in tilt mode
// shows no pad or buttons, and the run measures from the phone's lean at its own start.
#include "support/ShippedGameTest.h"

#include "game/flow/GameController.h"
#include "game/vehicles/TiltSteering.h"

namespace {

using Velkaro::TiltSteering;

// Degrees as the tilt axis carries them (a part of a quarter turn).
void Lean(platform::InputState& input, float degrees) {
  input.SetAxis(platform::kTiltAxis, degrees / 90);
  input.BeginFrame();
}

TEST(TiltSteering, TheFirstLeanIsStraightAheadAndTheDeadZoneAndFullTiltBoundTheSteering) {
  struct Case {
    float degrees;  // the lean after a neutral of 10 degrees right
    float steering;
  };
  // Defaults: 4 degrees of dead zone, full at 25 degrees from neutral.
  const Case cases[] = {
      {10, 0},     {13.9f, 0},  {14, 0},  {6, 0},      // inside the dead zone, either side, and on its edge
      {24.5f, 0.5f}, {35, 1},   {80, 1},             // half way between the dead zone and full, full, beyond
      {-4.5f, -0.5f}, {-15, -1}, {-90, -1},          // the same to the left
  };
  platform::InputState input;
  TiltSteering tilt;
  EXPECT_EQ(tilt.Steer(input), 0) << "no reading yet";
  EXPECT_FALSE(tilt.neutral());
  Lean(input, 10);
  EXPECT_EQ(tilt.Steer(input), 0);
  ASSERT_TRUE(tilt.neutral());
  EXPECT_NEAR(*tilt.neutral(), 10, 1e-4f);
  for (const Case& c : cases) {
    Lean(input, c.degrees);
    EXPECT_NEAR(tilt.Steer(input), c.steering, 1e-4f) << c.degrees << " degrees";
  }

  tilt.Recalibrate();
  Lean(input, -30);
  EXPECT_EQ(tilt.Steer(input), 0) << "after a recalibration the lean then is straight ahead";
  Lean(input, -5);
  EXPECT_NEAR(tilt.Steer(input), 1, 1e-4f);
}

class TiltRunTest : public velkaro_test::ShippedGameTest {
protected:
  Velkaro::GameController& Controller() { return *Velkaro::GameController::_instance; }
  bool Shown(const std::string& path) { return At(path)->activeInHierarchy(); }
  void LeanTo(float degrees) { PlayScript("1 axis Tilt " + std::to_string(degrees / 90) + "\n"); }
  // Pauses the run, flips the settings screen's steering switch, and plays on; what the switch said.
  std::string SwitchSteeringInThePause() {
    EXPECT_TRUE(Tap("CanvasGame/PauseButton"));
    Frames(30);
    EXPECT_TRUE(Tap("CanvasPause/Base/Settings"));
    Frames(2);
    EXPECT_TRUE(Tap("SettingsScreen/Base/Steering"));
    const std::string label = Text("SettingsScreen/Base/Steering/Text");
    EXPECT_TRUE(Tap("SettingsScreen/Base/Close"));
    Frames(2);
    EXPECT_TRUE(Tap("CanvasPause/Base/Resume"));
    Frames(2);
    return label;
  }
};

TEST_F(TiltRunTest, ARunMeasuresFromThePhonesLeanWhenSteeringBegins) {
  platform::Prefs().SetInt("TiltSteering", 1);
  Launch("GamePlay");
  LeanTo(-30);  // in the shop
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  EXPECT_EQ(device_.tiltAsks, 1) << "PLAY's tap asks the browser's leave to read the tilt";
  EXPECT_FALSE(Shown("CanvasGame/LeftRight/TouchPad"));
  EXPECT_FALSE(Shown("CanvasGame/LeftRight/TapControls"));
  EXPECT_FALSE(Shown("CanvasGame/LeftRight/ToggleButton")) << "the pad-or-buttons toggle has nothing to switch";
  Seconds(0.5f);
  LeanTo(20);  // the player settles the phone during the start delay
  Seconds(0.8f);
  const float yaw = world().FindByTag("Player")->transform().eulerAngles().y;
  Seconds(0.5f);
  EXPECT_EQ(world().FindByTag("Player")->transform().eulerAngles().y, yaw) << "the lean when steering began is straight ahead";
  LeanTo(20 - 25);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Controller().playerDirection, -1);
  EXPECT_LT(platform::DeltaAngle(yaw, world().FindByTag("Player")->transform().eulerAngles().y), -10) << "turned left";

  // The next run starts from its own lean.
  Controller().Restart();
  Frames(2);
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.2f);
  EXPECT_EQ(Controller().playerDirection, 0);
  EXPECT_NEAR(*Controller().tiltSteering.neutral(), -5, 0.01f);
}

TEST_F(TiltRunTest, WithoutAReadingWhenSteeringBeginsTheRunSteersByThePad) {
  platform::Prefs().SetInt("TiltSteering", 1);  // chosen, but the browser's leave was refused
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  EXPECT_FALSE(Shown("CanvasGame/LeftRight/TouchPad"));
  Seconds(1.2f);
  EXPECT_TRUE(Shown("CanvasGame/LeftRight/TouchPad"));
  PlayScript("1 drag CanvasGame/LeftRight/TouchPad 0.9 0.5\n");
  Frames(3);
  EXPECT_GT(Controller().playerDirection, 0.5f) << "the pad steers";
  EXPECT_EQ(platform::Prefs().GetInt("TiltSteering", 0), 1) << "the choice stays for a run with readings";
}

TEST_F(TiltRunTest, ChosenInThePauseMenuTheRunSteersByTiltAtOnceAndBackByPad) {
  device_.tiltSensor = true;
  Launch("GamePlay");
  LeanTo(12);
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.2f);
  EXPECT_EQ(SwitchSteeringInThePause(), "STEERING: TILT");
  EXPECT_EQ(device_.tiltAsks, 1);
  EXPECT_FALSE(Shown("CanvasGame/LeftRight/TouchPad"));
  LeanTo(12 + 30);
  Frames(2);
  EXPECT_FLOAT_EQ(Controller().playerDirection, 1) << "measured from the lean when tilt was chosen";

  EXPECT_EQ(SwitchSteeringInThePause(), "STEERING: TOUCH");
  EXPECT_TRUE(Shown("CanvasGame/LeftRight/TouchPad"));
  EXPECT_TRUE(Shown("CanvasGame/LeftRight/ToggleButton"));
  EXPECT_EQ(Controller().playerDirection, 0) << "the lean no longer steers";
}

}  // namespace
