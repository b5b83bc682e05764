// Velkaro Chase: the program.
#include "game/boards/OnlineRun.h"
#include "game/flow/AppQuit.h"
#include "game/flow/Autoplay.h"
#include "game/GameTypes.h"
#include "game/flow/WindowFocus.h"
#include "game/menus/PlayerSettings.h"
#include "app/Program.h"

// Fills a GameHooks with the first scene's name and the game's functions, then passes it to
// RunProgram, whose result becomes the exit code. RunProgram calls registerTypes before it builds
// the engine, and uses firstScene when the command line names no scene.
int main(int argc, char** argv) {
  platform::app::GameHooks hooks;
  hooks.firstScene = "Launch";
  hooks.registerTypes = Velkaro::RegisterGameTypes;
  hooks.autoplay = Velkaro::RunAutoplay;
  hooks.onFocusChanged = Velkaro::OnWindowFocusChanged;
  hooks.onQuit = Velkaro::OnAppQuitting;
  hooks.digest = Velkaro::WorldDigest;
  hooks.runSummary = Velkaro::RunSummaryLine;
  hooks.prepareRun = Velkaro::PrepareOnlineRun;
  hooks.runEnded = Velkaro::FinishOnlineRun;
  hooks.carNames = Velkaro::ShopCarNames;
  hooks.describePlayer = Velkaro::DescribePlayer;
  hooks.frameRateCap = Velkaro::FrameRateCap;
  hooks.renderScale = Velkaro::RenderScale;
  return platform::app::RunProgram(argc, argv, hooks);
}
