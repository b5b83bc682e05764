// Music and sound switches, the one kept music object and the click sound's pitch.
#include "MenuTest.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/menus/AudioControl.h"

namespace {

using platform::Prefs;
using platform::audio::SoundSource;
using Velkaro::AudioControl;

// Flips the switches of the Settings scene by message and checks what each leaves behind in the
// button's label, the volume and the stored preference. Music is turned down at its own source,
// sound at the listener, and the music source ignores the listener; that is why either can be off
// alone. Preferences are read as the scene starts, so a test that needs stored values writes them
// before OpenSettings.
class AudioTest : public menus_test::MenuTest {
protected:
  void OpenSettings() {
    ASSERT_TRUE(engine().scenes().LoadNow("Settings"));
    // One frame lets the scene's components start and write their labels before a test reads them.
    Frames(1);
  }
  std::string Label(std::string_view button) { return Get<platform::ui::UiText>(std::string(button) + "/Text").text; }
  SoundSource& Music() { return Get<SoundSource>("Music"); }
};

TEST_F(AudioTest, FirstLaunchPlaysBothAtFullVolume) {
  OpenSettings();
  EXPECT_EQ(Label("MusicButton"), "MUSIC:ON");
  EXPECT_EQ(Label("SoundButton"), "SOUND:ON");
  EXPECT_EQ(Music().volume(), 1);
  EXPECT_TRUE(Music().ignoreListenerVolume());
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(platform::audio::ListenerVolume(), 1);
}

TEST_F(AudioTest, MusicOffSurvivesASceneReloadWithOneMusicObject) {
  OpenSettings();
  // A reference to the first music object, taken before the reload, shows afterwards whether that
  // very object survived and not an equal one.
  platform::ObjectRef kept(At("Music"));
  At("MusicButton").Message("ToggleMusic");
  EXPECT_EQ(Label("MusicButton"), "MUSIC:OFF");
  EXPECT_EQ(Music().volume(), 0);
  EXPECT_EQ(Prefs().GetFloat("MusicVolume", -1), 0);
  // Off dims the button to alpha 0.5; the toggling test expects alpha 1 for on.
  EXPECT_EQ(Get<platform::ui::UiImage>("MusicButton").color, (platform::Color{0.2f, 0.4f, 0.6f, 0.5f}));

  ASSERT_TRUE(engine().scenes().LoadNow("Settings"));
  Frames(1);
  // The reloaded scene brings its own music object, so a count of 1 means the newcomer was removed
  // within the frame.
  ASSERT_EQ(world().FindAllByTag("Music").size(), 1u);
  EXPECT_EQ(world().FindByTag("Music"), kept.get()) << "the first music object is the one kept";
  EXPECT_EQ(Music().volume(), 0);
  // Off means volume 0 on a source that keeps playing, not a stopped one.
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Label("MusicButton"), "MUSIC:OFF");
  EXPECT_EQ(Label("SoundButton"), "SOUND:ON");
  Get<platform::ui::UiButton>("Click").Click();
  EXPECT_TRUE(Get<SoundSource>("Sound").IsPlaying()) << "sound effects still play";
}

TEST_F(AudioTest, SoundOffSilencesTheListenerButNotTheMusic) {
  OpenSettings();
  At("SoundButton").Message("ToggleSound");
  EXPECT_EQ(Label("SoundButton"), "SOUND:OFF");
  EXPECT_EQ(platform::audio::ListenerVolume(), 0);
  EXPECT_EQ(Prefs().GetFloat("SoundVolume", -1), 0);
  // Volume 1 alone would not prove the music audible with the listener at 0; the next check, that
  // it ignores the listener, completes the proof.
  EXPECT_EQ(Music().volume(), 1);
  EXPECT_TRUE(Music().ignoreListenerVolume());
}

TEST_F(AudioTest, TogglingTwiceReturnsToOnAndStoresOne) {
  struct Case {
    const char* button;
    const char* op;
    const char* key;
    const char* label;
  } cases[] = {
      {"MusicButton", "ToggleMusic", "MusicVolume", "MUSIC:ON"},
      {"SoundButton", "ToggleSound", "SoundVolume", "SOUND:ON"},
  };
  OpenSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    At(c.button).Message(c.op);
    // The second message undoes the first. The preference must then hold 1, since a removed entry
    // would read as -1.
    At(c.button).Message(c.op);
    EXPECT_EQ(Prefs().GetFloat(c.key, -1), 1);
    EXPECT_EQ(Label(c.button), c.label);
    EXPECT_EQ(Get<platform::ui::UiImage>(c.button).color.a, 1);
  }
  EXPECT_EQ(Music().volume(), 1);
  EXPECT_EQ(platform::audio::ListenerVolume(), 1);
}

TEST_F(AudioTest, StoredSettingsApplyWhenTheSceneStarts) {
  Prefs().SetFloat("MusicVolume", 0);
  Prefs().SetFloat("SoundVolume", 0);
  OpenSettings();
  EXPECT_EQ(Label("MusicButton"), "MUSIC:OFF");
  EXPECT_EQ(Label("SoundButton"), "SOUND:OFF");
  EXPECT_EQ(Music().volume(), 0);
  EXPECT_EQ(platform::audio::ListenerVolume(), 0);
}

TEST_F(AudioTest, ClickPitchIsDrawnFromTheRangeAndFollowsTheTimeScale) {
  OpenSettings();
  auto& click = Get<platform::ui::UiButton>("Click");
  SoundSource& sound = Get<SoundSource>("Sound");
  // Both start outside the range on the far side, 2 above 1.1 and 0 below 0.9, so the first click
  // replaces them.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 50; ++i) {
    click.Click();
    lowest = std::min(lowest, sound.pitch());
    highest = std::max(highest, sound.pitch());
  }
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LE(highest, 1.1f);
  EXPECT_LT(lowest, highest) << "drawn anew for each click";

  // With the scale at 0 the pitch must come out as 0 whatever was drawn from the range.
  platform::GetClock().SetScale(0);
  click.Click();
  EXPECT_EQ(sound.pitch(), 0) << "a paused game plays its clicks silently";
}

}  // namespace
