// Velkaro Chase: the program.
#include "game/AppQuit.h"
#include "game/Autoplay.h"
#include "game/GameTypes.h"
#include "game/WindowFocus.h"
#include "platform/app/Program.h"

// Control passes to the platform in RunProgram, which takes the game's functions from `hooks`, so
// each hook must be set before that call; its result becomes the exit code.
int main(int argc, char** argv) {
  platform::app::GameHooks hooks;
  hooks.firstScene = "Launch";
  hooks.registerTypes = Velkaro::RegisterGameTypes;
  hooks.autoplay = Velkaro::RunAutoplay;
  hooks.onFocusChanged = Velkaro::OnWindowFocusChanged;
  hooks.onQuit = Velkaro::OnAppQuitting;
  hooks.digest = Velkaro::WorldDigest;
  hooks.carNames = Velkaro::ShopCarNames;
  hooks.describePlayer = Velkaro::DescribePlayer;
  return platform::app::RunProgram(argc, argv, hooks);
}
