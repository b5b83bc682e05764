// The touch pad's output and events, the pad-driven mover in both look modes, and the read-out.
#include "VehicleTest.h"

#include "engine/ui/UiDragArea.h"
#include "game/vehicles/DecimalText.h"
#include "game/vehicles/PlayerMoveController.h"
#include "game/vehicles/SimpleTouchController.h"

using namespace platform;

namespace {

// Drives the pads of the "Touch" scene by hand and checks what comes out. A drag on a pad's area
// reaches that pad's controller, which keeps a movement vector and raises events; the walker then
// moves by one pad and turns by the other. BeginDrag has to come before DragTo, because a pad
// ignores values while no drag is on. Some results show at once, others only after frames have
// run.
class TouchTest : public velkaro_test::VehicleTest {
protected:
  void SetUp() override { ASSERT_TRUE(engine().scenes().LoadNow("Touch")); }
  ui::UiDragArea& Area(const std::string& pad) { return *world().FindPath("Canvas/" + pad)->Get<ui::UiDragArea>(); }
  SimpleTouchController& Pad(const std::string& pad) {
    return *world().FindPath("Canvas/" + pad)->Get<SimpleTouchController>();
  }
  PlayerMoveController& Walker() { return *world().FindPath("Walker")->Get<PlayerMoveController>(); }
  // Euler angles read back in 0 to 360, so a left turn of 5 degrees comes as 355; Signed turns it
  // into the -5 the tests compare with.
  float WalkerYaw() { return Signed(Walker().transform().localEulerAngles().y); }
  std::string Text(const std::string& path) { return world().FindPath("Canvas/" + path)->Get<ui::UiText>()->text; }
};

struct MappingCase {
  Vec2 position;  // normalised position on the pad
  // The pad is mirrored about its middle and doubled, x = (0.5 - position.x) x 2: 0.25 gives 0.5,
  // and 1.5 gives -2.
  float x;        // movement vector x
};

class TouchMappingTest : public TouchTest, public ::testing::WithParamInterface<MappingCase> {};

INSTANTIATE_TEST_SUITE_P(Positions, TouchMappingTest,
                         ::testing::Values(MappingCase{{0.5f, 0.9f}, 0}, MappingCase{{0, 0.5f}, 1},
                                           MappingCase{{1, 0.1f}, -1}, MappingCase{{0.25f, 0.3f}, 0.5f},
                                           MappingCase{{-0.5f, 0.5f}, 2},    // beyond the pad: no clamp
                                           MappingCase{{1.5f, 0.5f}, -2}));

TEST_P(TouchMappingTest, ThePadsLeftEdgeSteersFullRightAndItsHeightIsIgnored) {
  Area("MovePad").BeginDrag();
  Area("MovePad").DragTo(GetParam().position);
  EXPECT_EQ(Pad("MovePad").GetTouchPosition(), Vec2(GetParam().x, 0));
}

TEST_F(TouchTest, EventsFollowTheDragAndTheEndReturnsToZeroWithoutAMoveEvent) {
  SimpleTouchController& pad = Pad("MovePad");
  std::vector<std::string> events;
  pad.TouchEvent.Add([&](Vec2 v) { events.push_back("move " + Velkaro::DecimalText(v.x)); });
  pad.TouchStateEvent.Add([&](bool present) { events.push_back(present ? "begin" : "end"); });

  // Calls outside a drag must leave no trace, neither this one nor the one after EndDrag, so the
  // exact list below holds a single move.
  pad.OnValueChanged({0, 0.5f});
  EXPECT_EQ(pad.movementVector, Vec2(0, 0)) << "no drag yet";
  Area("MovePad").BeginDrag();
  Area("MovePad").DragTo({0.25f, 0.5f});
  Area("MovePad").EndDrag();
  pad.OnValueChanged({1, 0.5f});

  EXPECT_EQ(events, (std::vector<std::string>{"begin", "move 0.5", "end"}));
  EXPECT_EQ(pad.movementVector, Vec2(0, 0));
  EXPECT_FALSE(pad.touchPresent);
  EXPECT_EQ(world().FindPath("Canvas/MovePad/Knob")->Get<ui::UiRect>()->anchoredPosition, Vec2(0, 0));
}

TEST_F(TouchTest, ProgressiveLookMeasuresEachDragFromZero) {
  Walker().ContinuousRightController(false);
  // This frame has to run before the drags: the walker turns within DragTo itself, by the length
  // of the last frame, and no frame follows before the yaw is read.
  Frames(1, 0.01f);  // turn per unit of pad change: 0.01 s x 3000 = 30 degrees
  ui::UiDragArea& look = Area("LookPad");
  look.BeginDrag();
  look.DragTo({0.4f, 0.5f});  // x 0.2 from 0: +6
  look.DragTo({0.3f, 0.5f});  // x 0.4, up by 0.2: +6
  EXPECT_NEAR(WalkerYaw(), 12, 1e-3);
  look.EndDrag();
  look.BeginDrag();
  look.DragTo({0.45f, 0.5f});  // x 0.1, from 0 again: +3 (from the last 0.4 it would be -9)
  EXPECT_NEAR(WalkerYaw(), 15, 1e-3);
  EXPECT_NEAR(Signed(Walker().transform().localEulerAngles().x), 0, 1e-3) << "the pad's y is always 0";
}

TEST_F(TouchTest, ContinuousLookTurnsByTheDeflectionAndTheMovePadMovesSideways) {
  Area("MovePad").BeginDrag();
  Area("MovePad").DragTo({0, 0.5f});     // x +1
  Area("LookPad").BeginDrag();
  Area("LookPad").DragTo({0.75f, 0.5f}); // x -0.5
  // Neither drag has ended, so both deflections hold through all ten frames without further pad
  // events.
  Frames(10, 0.01f);
  // 10 frames of 0.01 s: 5 units per second to the right, -0.5 x 100 degrees per second.
  EXPECT_NEAR(WalkerYaw(), -5, 1e-3);
  // The walker turns while it moves, hence the wider tolerance: even 0.5 x cos 5 degrees, about
  // 0.498, still fits.
  EXPECT_NEAR(Walker().transform().position().x, 0.5f, 0.01f);
  EXPECT_EQ(Text("LeftText"), "Left Touch:\nx: 1\ny: 0");
  EXPECT_EQ(Text("RightText"), "Right Touch:\nx: -0.5\ny: 0");
}

}  // namespace
