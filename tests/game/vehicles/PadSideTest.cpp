// The left-hand setting: PAD in the pause menu moves the touch pad between the bottom right and the
// bottom left, says which, and the choice holds in the next run. (Steering with the pad on the left is
// one of the controls test's devices.)
#include "support/ShippedGameTest.h"

#include "engine/ui/UiTree.h"

namespace {

class PadSideTest : public velkaro_test::ShippedGameTest {
protected:
  // Where the pad lies in a 1280x720 window: its centre's share of the width.
  float PadCentre() {
    float centre = -1;
    platform::ui::VisitInterface({1280, 720}, [&](const platform::ui::UiNode& node) {
      if (node.object->path() == "CanvasGame/LeftRight/TouchPad") centre = (node.rect.x + node.rect.width / 2) / 1280;
    });
    return centre;
  }
  void StartRun() {
    Launch("GamePlay");
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    Seconds(1.2f);
  }
  void SwitchSideInThePauseMenu() {
    ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
    Frames(30);
    ASSERT_TRUE(Tap("CanvasPause/Base/PadSide"));
  }
};

TEST_F(PadSideTest, PauseMenuMovesThePadToTheLeftAndTheNextRunKeepsIt) {
  StartRun();
  EXPECT_GT(PadCentre(), 0.6f) << "bottom right at first";
  SwitchSideInThePauseMenu();
  EXPECT_EQ(Text("CanvasPause/Base/PadSide/Text"), "PAD: LEFT");
  ASSERT_TRUE(Tap("CanvasPause/Base/Resume"));
  Frames(2);
  EXPECT_GT(PadCentre(), 0);
  EXPECT_LT(PadCentre(), 0.4f) << "bottom left";
  EXPECT_EQ(StoredPreferences()->GetInt("PadOnLeft", 0), 1);

  StartRun();
  EXPECT_LT(PadCentre(), 0.4f) << "the next run keeps it on the left";
  SwitchSideInThePauseMenu();
  EXPECT_EQ(Text("CanvasPause/Base/PadSide/Text"), "PAD: RIGHT");
  ASSERT_TRUE(Tap("CanvasPause/Base/Resume"));
  Frames(2);
  EXPECT_GT(PadCentre(), 0.6f) << "and back to the right";
}

}  // namespace
