// The stored sound setting holds on every screen, the first one included.
#include "support/ShippedGameTest.h"

#include "engine/audio/AudioSystem.h"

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

}  // namespace
