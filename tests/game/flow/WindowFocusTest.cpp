// Switching away from the window pauses a run under way, and only then.
#include "game/flow/GameFlowTest.h"

#include "game/flow/WindowFocus.h"

namespace velkaro_test {
namespace {

class WindowFocusTest : public GameFlowTest {};

TEST_F(WindowFocusTest, LosingTheFocusPausesARunningRunOnly) {
  Velkaro::GameController& c = LoadGamePlay();
  Velkaro::OnWindowFocusChanged(false);
  EXPECT_FALSE(c.isPaused);  // in the shop
  c.StartGame();
  Frames(5);
  Velkaro::OnWindowFocusChanged(false);
  EXPECT_FALSE(c.isPaused);  // during the start delay, as the pause button
  Seconds(1.1f);
  const int interstitials = InterstitialRequests();
  Velkaro::OnWindowFocusChanged(false);
  EXPECT_TRUE(c.isPaused);
  EXPECT_EQ(engine().clock().scale(), 0);
  EXPECT_EQ(InterstitialRequests(), interstitials);  // a pause the player did not ask for brings no ad
  Velkaro::OnWindowFocusChanged(true);
  EXPECT_TRUE(c.isPaused);  // the player resumes from the pause menu
}

}  // namespace
}  // namespace velkaro_test
