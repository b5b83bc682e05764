// Steering modes, the buttons and the touch pad, hurdle drops, and the ground and camera that
// travel with the player's car.
#include "game/flow/GameFlowTest.h"

#include "engine/render/scene/MeshRenderer.h"
#include "engine/ui/UiImage.h"

using velkaro_test::GameFlowTest;

namespace {

// Drives the player's car in the run scene through its GameController. The tests feed steering in
// as MoveLeft and MoveRight messages or as the pad's movementVector, let frames pass, then read
// playerDirection, the car's yaw, the hurdle copies or the ground's transform. The TouchControls
// and CurrentCar preferences are taken up while the scene loads, so a test that needs a certain
// mode or car stores it before LoadGamePlay.
class SteeringTest : public GameFlowTest {
protected:
  // Goes through the current controller on each call, so it still finds the right pad after a
  // reload.
  SimpleTouchController& pad() { return *controller()._simpleTouchController; }
  std::string TogglePicture() { return Find("CanvasControls/ToggleButton")->Get<platform::ui::UiImage>()->sprite.name(); }
  bool PadShown() { return Find("CanvasControls/TouchPad")->activeSelf(); }
  bool ButtonsShown() { return Find("CanvasControls/TapControls")->activeSelf(); }
};

TEST_F(SteeringTest, FirstInstallShowsTheTouchPadAndOneToggleSwitchesToButtons) {
  Velkaro::GameController& c = LoadGamePlay();
  EXPECT_TRUE(c._touchControl);
  EXPECT_TRUE(PadShown());
  EXPECT_FALSE(ButtonsShown());
  EXPECT_EQ(TogglePicture(), "PadPicture");

  c.object().Message("ToggleControls");
  EXPECT_FALSE(c._touchControl);
  // The default of -1 tells a missing entry from a stored 0, which stands for the buttons.
  EXPECT_EQ(prefs().GetInt("TouchControls", -1), 0);
  EXPECT_FALSE(PadShown());
  EXPECT_TRUE(ButtonsShown());
  EXPECT_EQ(TogglePicture(), "ButtonsPicture");

  // The choice outlives the scene.
  c.Restart();
  Frames(2);
  // Asks for the controller again, because `c` belongs to the scene that Restart left.
  EXPECT_FALSE(controller()._touchControl);
  EXPECT_TRUE(ButtonsShown());
}

TEST_F(SteeringTest, UnknownStoredModeKeepsTheSceneSetting) {
  // 7 is neither of the two modes, so it must change nothing: the flag stays false and the toggle
  // keeps the picture the scene gave it.
  prefs().SetInt("TouchControls", 7);
  Velkaro::GameController& c = LoadGamePlay();
  EXPECT_FALSE(c._touchControl);  // the constructor default, as the scene left it
  EXPECT_TRUE(ButtonsShown());
  EXPECT_EQ(TogglePicture(), "ScenePicture");
}

TEST_F(SteeringTest, ButtonsGiveFullSteeringAndRightWinsWhenBothAreHeld) {
  prefs().SetInt("TouchControls", 0);
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  struct Case {
    bool left, right;
    float direction;
  };
  // Rows follow one another: the last one is both buttons released after being held.
  for (Case k : {Case{true, false, -1}, Case{true, true, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
    // Sampled before the messages, so the difference below covers just this row's frame.
    // DeltaAngle is signed: a yaw going from 359 to 1 counts as +2, not -358.
    float yawBefore = player().transform().eulerAngles().y;
    c.object().Message("MoveLeft", k.left);
    c.object().Message("MoveRight", k.right);
    Frames(1);
    EXPECT_FLOAT_EQ(c.playerDirection, k.direction) << "left " << k.left << " right " << k.right;
    float turned = platform::DeltaAngle(yawBefore, player().transform().eulerAngles().y);
    // The two checks together fix the sign. For direction 0 both comparisons must be false, which
    // leaves a turn of exactly 0.
    EXPECT_EQ(turned > 0, k.direction > 0) << "left " << k.left << " right " << k.right;
    EXPECT_EQ(turned < 0, k.direction < 0) << "left " << k.left << " right " << k.right;
  }
}

TEST_F(SteeringTest, TouchPadSteersOnlyAfterTheStartDelay) {
  Velkaro::GameController& c = LoadGamePlay();
  // Starts the run directly because the delay itself is under test. The pad is held from the
  // start: at 0.5 s it is still ignored, at 1.1 s its 0.3 comes through unchanged.
  c.StartGame();
  pad().movementVector = {0.3f, 0};
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(c.playerDirection, 0);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(c.playerDirection, 0.3f);
}

TEST_F(SteeringTest, HardSteeringBeyondPointFourDropsHurdles) {
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  player().spawnHurdlesForEnemy = true;
  // Exactly 0.4 to either side is not yet hard steering. Each value is held for 1 s, twice the
  // drop interval, so a drop would have time to show.
  for (float x : {0.4f, -0.4f, 0.2f}) {
    pad().movementVector = {x, 0};
    Seconds(1);
  }
  EXPECT_TRUE(CopiesOf("Hurdle").empty());

  // The countdown starts at 0: the first hard steer drops one at once, then one per 0.5 s.
  pad().movementVector = {-0.41f, 0};
  Frames(1);
  ASSERT_EQ(CopiesOf("Hurdle").size(), 1u);
  // 0.4 s after the first drop the 0.5 s interval is still running; 0.2 s later it has passed and
  // the second hurdle is due.
  Seconds(0.4f);
  EXPECT_EQ(CopiesOf("Hurdle").size(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(CopiesOf("Hurdle").size(), 2u);

  // One position serves for both hurdles though they fell at different times, so the check relies
  // on the car not travelling meanwhile.
  platform::Vec3 car = player().transform().position();
  for (platform::SceneObject* hurdle : CopiesOf("Hurdle")) {
    platform::Vec3 offset = hurdle->transform().position() - car;
    float distance = glm::length(platform::Vec2(offset.x, offset.z));
    EXPECT_GE(distance, c.spawnObjectDistance.x - 1e-3f);
    EXPECT_LE(distance, c.spawnObjectDistance.y + 1e-3f);
  }
}

TEST_F(SteeringTest, CarsWithoutHurdlesDropNone) {
  struct Case {
    int car;
    bool dropsHurdles;
  };
  // Car 1 has an empty hurdle entry; car 0 is not a hurdle dropper.
  for (Case k : {Case{1, true}, Case{0, false}}) {
    // The scene is loaded again for each row, so the stored car takes effect and the row starts
    // without copies.
    prefs().SetInt("CurrentCar", k.car);
    LoadGamePlay();
    StartRun();
    // Set by hand so that each row has a single reason to drop nothing: the empty entry for car 1,
    // the flag for car 0.
    player().spawnHurdlesForEnemy = k.dropsHurdles;
    pad().movementVector = {1, 0};
    Seconds(1);
    EXPECT_TRUE(CopiesOf("Hurdle").empty()) << "car " << k.car;
  }
}

TEST_F(SteeringTest, GroundFollowsTheCarAndScrollsItsTexture) {
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  player().transform().SetPosition({10, 0, 5});
  Frames(2);  // at least one physics step
  EXPECT_EQ(Find("Ground")->transform().position(), platform::Vec3(10, 0, 5));
  auto* ground = Find("Ground")->Get<platform::render::MeshRenderer>();
  // Makes sure the offset read next belongs to the material that the ground really shows.
  ASSERT_EQ(ground->currentMaterials().front(), c.groundMaterial);
  glm::vec2 offset = c.groundMaterial->GetTextureOffset(platform::render::kMainTextureProperty);
  // The texture moves by -0.4 per unit: x 10 gives -4, and z 5 gives -2 in the texture's y.
  EXPECT_NEAR(offset.x, -4, 1e-5);
  EXPECT_NEAR(offset.y, -2, 1e-5);
  EXPECT_EQ(Find("CameraRig")->transform().position(), platform::Vec3(10, 0, 5));
}

TEST_F(SteeringTest, WhilePausedTheCameraFollowsButTheGroundStandsStill) {
  Velkaro::GameController& c = LoadGamePlay();
  StartRun();
  c.Pause(true);
  player().transform().SetPosition({3, 0, 7});
  Frames(5);
  // The camera catches up within frames even when paused, while the ground waits for a physics
  // step and so must not have reached the car.
  EXPECT_EQ(Find("CameraRig")->transform().position(), platform::Vec3(3, 0, 7));
  EXPECT_NE(Find("Ground")->transform().position(), platform::Vec3(3, 0, 7));
}

}  // namespace
