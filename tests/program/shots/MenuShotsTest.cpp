// The screens around a run as a player sees them in the window: a picture, and the texts that matter
// drawn where their widgets lie.
#include "ShotTest.h"

#include "engine/ui/UiText.h"

namespace {

using MenuShotsTest = shots_test::ShotTest;

TEST_F(MenuShotsTest, LaunchShowsTheConsentDialogThenTheTitle) {
  Launch("Launch");
  Seconds(0.5f);
  ExpectNotBlank(Shot());
  ExpectTextDrawn("Consent/Dialog/Base/Title");
  ExpectTextDrawn("Consent/Dialog/Base/Yes/Text");

  ASSERT_TRUE(Tap("Consent/Dialog/Base/Yes"));
  Seconds(0.5f);
  ExpectNotBlank(Shot());
  ExpectTextDrawn("CanvasTitle/Title");
}

TEST_F(MenuShotsTest, MainMenuShowsTitleCoinsAndPlay) {
  Launch("StartMenu");
  Seconds(1.5f);  // the intro moves the groups into place
  ExpectNotBlank(Shot());
  ExpectTextDrawn("CanvasMenu/Top/Title");
  ExpectTextDrawn("CanvasMenu/Top/CoinPanel/Text");
  ExpectTextDrawn("CanvasMenu/Center/Play/Text");
}

// The load finishes within the first frame here, so that one frame is all the screen shows.
TEST_F(MenuShotsTest, LoadingScreenShowsItsTitle) {
  ASSERT_TRUE(engine().scenes().LoadNow("Loading"));
  platform::SceneObject* title = At("CanvasLoading/Title");
  ASSERT_TRUE(title);
  const platform::ui::PixelRect rect = window_->presenter().ui().RectOf(*title);
  const platform::Color colour = title->Get<platform::ui::UiText>()->color;
  const platform::render::Image shot = Shot();
  ExpectNotBlank(shot);
  const int drawn = TextPixels(shot, rect, colour);
  EXPECT_GT(drawn, 200) << "pixels of the title's colour";
  EXPECT_LT(drawn, 0.5f * rect.width * rect.height) << "the title is letters, not a filled box";
}

TEST_F(MenuShotsTest, AdDemoShowsItsButtonsAndReward) {
  Launch("AdDemo");
  Frames(5);
  ExpectNotBlank(Shot());
  ExpectTextDrawn("Canvas/RewardText");
  ExpectTextDrawn("Canvas/ShowBanner/Label");
}

TEST_F(MenuShotsTest, TouchTestShowsTheVectorOfADraggedPad) {
  Launch("TouchTest");
  PlayScript("1 drag Canvas/LeftPad 0.9 0.5\n+3 enddrag Canvas/LeftPad");
  ExpectNotBlank(Shot());
  EXPECT_FALSE(Text("Canvas/LeftText").empty());
  ExpectTextDrawn("Canvas/LeftText");
}

}  // namespace
