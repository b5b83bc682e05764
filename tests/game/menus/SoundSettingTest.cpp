// The stored sound setting holds on every screen, the first one included; a stored volume that is no
// volume is said once and read as full.
#include "support/ShippedGameTest.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SoundSettingTest = velkaro_test::ShippedGameTest;

TEST_F(SoundSettingTest, AStoredSettingDecidesTheListenerVolumeFromTheLaunchScreenOn) {
  for (float stored : {0.0f, 1.0f}) {
    for (const char* scene : {"Launch", "StartMenu", "GamePlay"}) {
      platform::Prefs().SetFloat("SoundVolume", stored);
      platform::audio::SetListenerVolume(1 - stored);
      Launch(scene);
      EXPECT_EQ(platform::audio::ListenerVolume(), stored) << scene;
    }
  }
}

TEST_F(SoundSettingTest, AStoredVolumeOutsideZeroToOneIsSaidOnceAndTheSwitchStillSwitches) {
  platform::Prefs().SetFloat("SoundVolume", 1e30f);
  Launch("StartMenu");
  EXPECT_EQ(platform::audio::ListenerVolume(), 1.0f);
  const std::vector<std::string> problems = Problems();
  const auto aboutTheVolume = [](const std::string& line) {
    return line.find("`SoundVolume` holds") != std::string::npos;
  };
  EXPECT_EQ(std::count_if(problems.begin(), problems.end(), aboutTheVolume), 1) << ::testing::PrintToString(problems);
  At("CanvasMenu/Bottom/SoundButton")->Message("ToggleSound");
  EXPECT_EQ(platform::audio::ListenerVolume(), 0.0f) << "the first press turns the sound off";
  EXPECT_EQ(Text("CanvasMenu/Bottom/SoundButton/Text"), "SOUND:OFF");
}

}  // namespace
