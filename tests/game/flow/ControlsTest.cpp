// Steering as a player meets it on the shipped gameplay scene: a run started from the shop turns to the
// right of the screen for "right" and to the left for "left", whatever the device (the phone's tilt
// among them); a drag far off any screen leaves the car a car.
#include "support/ShippedGameTest.h"
#include "support/ParamNames.h"

#include "game/flow/GameController.h"
#include "game/vehicles/Car.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/ui/UiActions.h"

namespace {

struct Device {
  const char* name;
  int touchControls;     // the stored steering mode: 1 touch pad, 0 buttons
  const char* right;     // script lines that steer right, then let go
  const char* left;
  bool padOnLeft = false;  // the pad mirrored to the bottom left (the left-hand setting)
  bool tilt = false;       // steering by tilt (the settings screen's choice)
};

// Each script steers for 40 frames (0.8 s) from its first line, then lets go.
const Device kDevices[] = {
    {"pad drag", 1, "1 drag CanvasGame/LeftRight/TouchPad 0.9 0.5\n41 enddrag CanvasGame/LeftRight/TouchPad",
     "1 drag CanvasGame/LeftRight/TouchPad 0.1 0.5\n41 enddrag CanvasGame/LeftRight/TouchPad"},
    {"pad drag, pad on the left", 1, "1 drag CanvasGame/LeftRight/TouchPad 0.9 0.5\n41 enddrag CanvasGame/LeftRight/TouchPad",
     "1 drag CanvasGame/LeftRight/TouchPad 0.1 0.5\n41 enddrag CanvasGame/LeftRight/TouchPad", true},
    {"held buttons", 0, "1 hold CanvasGame/LeftRight/TapControls/RightButton\n41 unhold CanvasGame/LeftRight/TapControls/RightButton",
     "1 hold CanvasGame/LeftRight/TapControls/LeftButton\n41 unhold CanvasGame/LeftRight/TapControls/LeftButton"},
    {"arrow keys, pad mode", 1, "1 keydown Right\n41 keyup Right", "1 keydown Left\n41 keyup Left"},
    {"both arrow keys (right wins), then Left", 1, "1 keydown Left\n1 keydown Right\n41 keyup Left\n41 keyup Right",
     "1 keydown Left\n41 keyup Left"},
    {"A / D keys, button mode", 0, "1 keydown D\n41 keyup D", "1 keydown A\n41 keyup A"},
    {"gamepad stick, pad mode", 1, "1 axis Horizontal 0.8\n41 axis Horizontal 0", "1 axis Horizontal -0.8\n41 axis Horizontal 0"},
    {"gamepad stick, button mode", 0, "1 axis Horizontal 1\n41 axis Horizontal 0", "1 axis Horizontal -1\n41 axis Horizontal 0"},
    // The phone leans 9 degrees right when steering begins: that is straight ahead, and back to it straightens.
    {"tilt, held leaning right", 1, "1 axis Tilt 0.1\n2 axis Tilt 0.4\n41 axis Tilt 0.1",
     "1 axis Tilt 0.1\n2 axis Tilt -0.2\n41 axis Tilt 0.1", false, true},
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

class ControlsTest : public velkaro_test::ShippedGameTest, public ::testing::WithParamInterface<Device> {
protected:
  platform::Transform& Car() { return world().FindByTag("Player")->transform(); }

  // Starts a run from the shop and waits out the start delay.
  void StartRunFromTheShop() {
    platform::Prefs().SetInt("TouchControls", GetParam().touchControls);
    platform::Prefs().SetInt("PadOnLeft", GetParam().padOnLeft ? 1 : 0);
    platform::Prefs().SetInt("TiltSteering", GetParam().tilt ? 1 : 0);
    if (GetParam().tilt) engine().input().SetAxis(platform::kTiltAxis, 0.1f);  // the phone's sensor reports from the start
    Launch("GamePlay");
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    ASSERT_NE(world().FindByTag("Player"), nullptr);
    Seconds(1.2f);
  }

  struct Turn {
    float yaw;       // degrees, positive to the right
    float sideways;  // units along the camera's right
  };
  // Steers a fresh run with `script`, from straight ahead.
  Turn Steer(const char* script) {
    StartRunFromTheShop();
    const platform::Vec3 right = platform::render::CameraComponent::Main()->transform().right();
    const float yaw = Car().eulerAngles().y;
    const platform::Vec3 from = Car().position();
    PlayScript(script);
    const float straightened = Car().eulerAngles().y;
    Frames(5);
    EXPECT_NEAR(platform::DeltaAngle(straightened, Car().eulerAngles().y), 0, 1e-3) << "letting go straightens";
    return {platform::DeltaAngle(yaw, straightened), glm::dot(Car().position() - from, right)};
  }
};

INSTANTIATE_TEST_SUITE_P(Devices, ControlsTest, ::testing::ValuesIn(kDevices), velkaro_test::CaseName<Device>);

TEST_P(ControlsTest, RightTurnsToTheScreensRightAndLeftToItsLeft) {
  const Turn right = Steer(GetParam().right);
  EXPECT_GT(right.yaw, 10) << "the yaw rises";
  EXPECT_GT(right.sideways, 0.5f) << "the car moves to the camera's right";
  const Turn left = Steer(GetParam().left);
  EXPECT_LT(left.yaw, -10);
  EXPECT_LT(left.sideways, -0.5f);
}

class FarDragTest : public velkaro_test::ShippedGameTest {};

// Files refuse a drag to x = 1e30 at load; were one to reach the pad, the car turns through huge angles
// yet stays a car: its pose finite, on the ground and still driving.
TEST_F(FarDragTest, APadDraggedFarOffAnyScreenKeepsTheCarFinite) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.2f);
  platform::SceneObject* pad = At("CanvasGame/LeftRight/TouchPad");
  ASSERT_NE(pad, nullptr);
  using platform::ui::UiActionKind;
  ASSERT_EQ(platform::ui::TakeUiAction(*pad, UiActionKind::BeginDrag), platform::ui::UiActionResult::Done);
  ASSERT_EQ(platform::ui::TakeUiAction(*pad, UiActionKind::DragTo, {1e30f, 0.5f}), platform::ui::UiActionResult::Done);
  Velkaro::Car* car = world().FindByTag("Player")->Get<Velkaro::Car>();
  const platform::Vec3 start = car->transform().position();
  Seconds(1);
  const platform::Vec3 position = car->transform().position();
  EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
  EXPECT_NEAR(glm::length(car->transform().forward()), 1.0f, 1e-3f);
  EXPECT_GT(glm::distance(position, start), 1.0f) << "the car stopped";
  EXPECT_EQ(position.y, start.y) << "the car left the ground";
}

}  // namespace
