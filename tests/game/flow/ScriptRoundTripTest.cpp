// The shipped input script that plays menu, loading screen, run and pause menu by frame numbers, as
// `velkaro --headless --input-script` does: every path it names exists and the scenes follow.
#include "support/ShippedGameTest.h"

#include "tools/script/InputScript.h"

#include <gmock/gmock.h>

namespace {

using ScriptedFlowTest = velkaro_test::ShippedGameTest;

TEST_F(ScriptedFlowTest, MenuRoundTripScriptReachesARunAndComesBack) {
  platform::script::ParsedScript script =
      platform::script::LoadInputScript(std::filesystem::path(VELKARO_TEST_FIXTURES) / "menu_round_trip.script");
  ASSERT_TRUE(script.error.empty()) << script.error;
  Launch("StartMenu");
  platform::script::InputScriptPlayer player(engine(), std::move(script.commands));
  engine().AddSystem(&player);
  std::vector<std::string> scenes{Scene()};
  for (int frame = 0; frame < 400 && !(player.finished() && Scene() == "StartMenu"); ++frame) {
    Frames(1);
    if (Scene() != scenes.back()) scenes.push_back(Scene());
  }
  engine().RemoveSystem(&player);

  EXPECT_EQ(scenes, (std::vector<std::string>{"StartMenu", "Loading", "GamePlay", "StartMenu"}));
  EXPECT_EQ(platform::Prefs().GetInt("PlayingCount", 0), 1) << "one run was started";
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
