// The run camera leans into the player's turns and settles back when the steering is let go.
#include "support/ShippedGameTest.h"

#include "game/flow/CameraLean.h"
#include "game/flow/GameController.h"

namespace {

class CameraLeanTest : public velkaro_test::ShippedGameTest {};

TEST_F(CameraLeanTest, RollsIntoARightTurnAndBackWhenLetGo) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.5f);  // past the start delay
  platform::SceneObject* camera = At("CameraHolder/Shake/Main Camera");
  ASSERT_NE(camera, nullptr);
  auto* lean = camera->Get<Velkaro::CameraLean>();
  ASSERT_NE(lean, nullptr);
  const float restRoll = camera->transform().right().y;

  PlayScript("1 drag CanvasGame/LeftRight/TouchPad 1.0 0.5\n");  // the pad's right end
  Seconds(1);
  ASSERT_GT(Velkaro::GameController::_instance->playerDirection, 0.9f) << "steering right";
  EXPECT_GT(lean->Lean(), 0.8f);
  EXPECT_LT(camera->transform().right().y, restRoll - 0.03f) << "the right side of the view dips into the turn";

  PlayScript("1 enddrag CanvasGame/LeftRight/TouchPad\n");
  Seconds(1.5f);
  EXPECT_NEAR(lean->Lean(), 0, 0.05f);
  EXPECT_NEAR(camera->transform().right().y, restRoll, 0.01f);
}

}  // namespace
