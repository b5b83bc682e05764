// The settings screen, as a player meets it: opened from the main menu and the pause menu, laid out
// with the rest, its choices kept over a restart, and each choice doing what it says in a run.
#include "support/ShippedGameTest.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/CameraLean.h"
#include "game/flow/GameController.h"
#include "game/menus/AudioControl.h"
#include "game/menus/PlayerSettings.h"
#include "game/vehicles/Car.h"

namespace {

// Drives the shipped settings screen by taps and scripted keys, and reads the outcome from the row
// labels, the preferences, and the state of the game and the test device. The helpers put the
// panel name before a row name, so the panel has to be open before a row is tapped or read. The
// screen tests launch a scene, open the panel and let a few frames pass before they look; the last
// two set a preference directly and watch its effect in a run. Preferences and the test device
// carry over Restart, while a scene has to be launched again.
constexpr const char* kPanel = "SettingsScreen";

class SettingsTest : public velkaro_test::ShippedGameTest {
protected:
  SettingsTest() { engine().AddSystem(&ui_); }  // Back reaches the screen through the interface's focus
  // The engine holds a pointer to ui_, which is a member here, so it is taken out before that
  // member is destroyed.
  ~SettingsTest() override { engine().RemoveSystem(&ui_); }

  std::string Label(const std::string& row) { return Text(std::string(kPanel) + "/Base/" + row + "/Text"); }
  bool TapRow(const std::string& row) { return Tap(std::string(kPanel) + "/Base/" + row); }
  bool PanelOpen() { return world().FindPath(kPanel) != nullptr; }
  // Gives a printable word both when there is no focus at all and when no button holds it, so a
  // failed comparison shows a path or "nothing".
  std::string Focused() {
    platform::ui::UiFocus* focus = platform::ui::UiFocus::Current();
    platform::ui::UiButton* button = focus ? focus->Focused(ui_.windowSize()) : nullptr;
    return button ? button->object().path() : "nothing";
  }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};

  // Starts a run with the first car and waits out the start delay.
  void StartRun() {
    Launch("GamePlay");
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    Seconds(1.5f);
  }
};

TEST_F(SettingsTest, ChoicesMadeOnTheMainMenuHoldOverARestart) {
  Launch("StartMenu");
  Seconds(2);
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(Label("MusicBar"), "MUSIC 100%");
  EXPECT_EQ(Label("Vibration"), "VIBRATION: ON");
  // Each press is worth ten points: three take music from 100% to 70%, and the one below takes
  // sound from 100% to 90%.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(TapRow("MusicDown"));
  ASSERT_TRUE(TapRow("SoundDown"));
  for (const char* row : {"Vibration", "BatterySaver", "ReducedMotion", "PadSide"}) ASSERT_TRUE(TapRow(row));
  Frames(2);
  EXPECT_EQ(Label("MusicBar"), "MUSIC 70%");
  EXPECT_EQ(Label("SoundBar"), "SOUND 90%");

  Restart();
  Launch("StartMenu");
  Seconds(2);
  EXPECT_EQ(Text("CanvasMenu/Bottom/MusicButton/Text"), "MUSIC:ON") << "a lower volume is still on";
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  EXPECT_EQ(Label("MusicBar"), "MUSIC 70%");
  EXPECT_EQ(Label("SoundBar"), "SOUND 90%");
  EXPECT_EQ(Label("Vibration"), "VIBRATION: OFF");
  EXPECT_EQ(Label("BatterySaver"), "BATTERY SAVER: ON");
  EXPECT_EQ(Velkaro::FrameRateCap(), 30) << "the window loop is held to 30 frames a second";
  EXPECT_EQ(Label("ReducedMotion"), "REDUCED MOTION: ON");
  EXPECT_EQ(Label("PadSide"), "PAD: LEFT");
  EXPECT_FLOAT_EQ(Velkaro::AudioControl::currentMusicVolume, 0.7f);

  ASSERT_TRUE(TapRow("Close"));
  Frames(2);
  EXPECT_FALSE(PanelOpen());
}

// Tilt is a phone's: the switch shows only where the device has the sensor, or to take a stored choice
// of it back.
TEST_F(SettingsTest, SteeringByTiltIsOfferedWithTheSensorAskedForInTheTapAndKeptOverARestart) {
  // Launches afresh on each call, so whatever the test set on the device or in storage beforehand
  // is there when the screen opens.
  const auto openFromTheMenu = [&] {
    Launch("StartMenu");
    Seconds(2);
    ASSERT_TRUE(Tap("CanvasMenu/Settings"));
    Frames(2);
  };
  openFromTheMenu();
  EXPECT_FALSE(At(std::string(kPanel) + "/Base/Steering")->activeSelf()) << "no sensor, no switch";

  Restart();
  device_.tiltSensor = true;
  openFromTheMenu();
  EXPECT_EQ(Label("Steering"), "STEERING: TOUCH");
  ASSERT_TRUE(TapRow("Steering"));
  EXPECT_EQ(Label("Steering"), "STEERING: TILT");
  EXPECT_EQ(device_.tiltAsks, 1) << "choosing tilt asks the browser's leave inside the tap";

  Restart();
  EXPECT_EQ(StoredPreferences()->GetInt("TiltSteering", 0), 1);
  device_.tiltSensor = false;
  openFromTheMenu();
  EXPECT_EQ(Label("Steering"), "STEERING: TILT") << "a stored choice of tilt can always be taken back";
  ASSERT_TRUE(TapRow("Steering"));
  EXPECT_EQ(Label("Steering"), "STEERING: TOUCH");
  // The count carries over the restart, so 1 is still the ask from the first choice of tilt.
  EXPECT_EQ(device_.tiltAsks, 1) << "going back to touch asks nothing";
}

TEST_F(SettingsTest, OpenedFromThePauseItMovesTheRunsPadAndBackReturnsToThePause) {
  StartRun();
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(30);
  ASSERT_TRUE(Tap("CanvasPause/Base/Settings"));
  Frames(2);
  ASSERT_TRUE(PanelOpen());
  ASSERT_TRUE(TapRow("PadSide"));
  EXPECT_EQ(Text("CanvasPause/Base/PadSide/Text"), "PAD: LEFT") << "the run's own pad moved with it";
  // The drag ends a quarter of the way along the bar, at half its height. A plus counts from the
  // step before, so the release follows one step after the drag, and the volume falls from full to
  // 0.25.
  PlayScript(std::string("1 drag ") + kPanel + "/Base/SoundBar 0.25 0.5\n+1 enddrag " + kPanel + "/Base/SoundBar\n");
  Frames(3);
  EXPECT_EQ(Label("SoundBar"), "SOUND 25%") << "dragging the bar sets the volume where it is let go";
  EXPECT_FLOAT_EQ(platform::Prefs().GetFloat("SoundVolume", 1), 0.25f);
  PlayScript("1 key Escape\n");
  Frames(3);
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(world().FindPath("CanvasPause")->activeInHierarchy()) << "Back closes the settings, not the pause";
}

TEST_F(SettingsTest, TheLanguageRowStepsThroughEveryLanguageByItsOwnNameAndTheMenuFollowsAtOnce) {
  Launch("StartMenu");
  Seconds(2);
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  EXPECT_EQ(Label("Language"), "LANGUAGE: English");
  // Rows are in the order the switch steps through, starting after English, and each tap goes on
  // from the row before, so they cannot be reordered. Six taps come back to English, which proves
  // the wrap at the end.
  const struct {
    const char* code;
    const char* row;
    const char* title;
    const char* play;  // the menu under the screen
  } steps[] = {
      {"de", "SPRACHE: Deutsch", "EINSTELLUNGEN", "SPIELEN"},
      {"es", "IDIOMA: Español", "AJUSTES", "JUGAR"},
      {"fr", "LANGUE\u00a0: Français", "RÉGLAGES", "JOUER"},
      {"pl", "JĘZYK: Polski", "USTAWIENIA", "GRAJ"},
      {"ru", "ЯЗЫК: Русский", "НАСТРОЙКИ", "ИГРАТЬ"},
      {"en", "LANGUAGE: English", "SETTINGS", "PLAY"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    ASSERT_TRUE(TapRow("LanguageNext"));
    EXPECT_EQ(Label("Language"), step.row);
    EXPECT_EQ(Text(std::string(kPanel) + "/Base/Title"), step.title);
    EXPECT_EQ(Text("CanvasMenu/Center/Play/Text"), step.play);
    EXPECT_EQ(platform::Prefs().GetString("VelkaroLanguage"), step.code);
  }
  ASSERT_TRUE(TapRow("LanguagePrev"));
  EXPECT_EQ(Label("Language"), "ЯЗЫК: Русский") << "back round the start";
  ASSERT_TRUE(TapRow("Language"));
  EXPECT_EQ(Label("Language"), "LANGUAGE: English") << "the name itself steps on";
  EXPECT_EQ(Label("Vibration"), "VIBRATION: ON");
  EXPECT_EQ(StoredPreferences()->GetString("VelkaroLanguage"), "en");
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Problems().empty()) << Problems().front();

  // Opened again after a change, the screen is a fresh copy: in the language chosen, not the one it was made in.
  ASSERT_TRUE(TapRow("LanguageNext"));
  ASSERT_TRUE(TapRow("Close"));
  Frames(2);
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  EXPECT_EQ(Text(std::string(kPanel) + "/Base/Title"), "EINSTELLUNGEN");
  EXPECT_EQ(Text(std::string(kPanel) + "/Base/Close/Text"), "FERTIG");
}

TEST_F(SettingsTest, FromThePseudoLanguageTheRowStepsOntoAnEndOfTheList) {
  platform::GetTexts().SetLanguage("pseudo");
  Launch("StartMenu");
  Seconds(2);
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  EXPECT_NE(Label("Language").find("Pséüdö"), std::string::npos) << Label("Language");
  // The pseudo language is not among those stepped through, so it has no neighbour to go to: next
  // lands on the first, English, and previous on the last, Russian.
  ASSERT_TRUE(TapRow("LanguageNext"));
  EXPECT_EQ(Label("Language"), "LANGUAGE: English");
  // Set again because the tap above has moved to English, from which previous would also give
  // Russian and prove nothing.
  platform::GetTexts().SetLanguage("pseudo");
  ASSERT_TRUE(TapRow("LanguagePrev"));
  EXPECT_EQ(Label("Language"), "ЯЗЫК: Русский");
}

TEST_F(SettingsTest, KeysAndAGamepadReachTheLanguageRow) {
  Launch("StartMenu");
  Seconds(2);
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  PlayScript("1 key Left\n+2 key Down\n+2 key Down\n");
  ASSERT_EQ(Focused(), std::string(kPanel) + "/Base/LanguageNext");
  PlayScript("1 key Space\n");
  Frames(1);
  EXPECT_EQ(Label("Language"), "SPRACHE: Deutsch");
  PlayScript("1 key Left\n+2 tap Submit\n");  // a gamepad's A
  Frames(1);
  EXPECT_EQ(Focused(), std::string(kPanel) + "/Base/Language");
  EXPECT_EQ(Label("Language"), "IDIOMA: Español");
}

TEST_F(SettingsTest, VibrationBuzzesOnHitsUnlessSwitchedOff) {
  StartRun();
  Velkaro::Car* car = world().FindByTag("Player")->Get<Velkaro::Car>();
  car->ChangeHealth(-1);
  ASSERT_EQ(device_.buzzes.size(), 1u);
  // Takes off exactly what health is left, so this hit is the fatal one.
  car->ChangeHealth(-car->health);
  ASSERT_EQ(device_.buzzes.size(), 2u);
  EXPECT_GT(device_.buzzes[1].seconds, device_.buzzes[0].seconds) << "a death buzzes longer than a hit";

  Restart();
  platform::Prefs().SetInt("Vibration", 0);
  // The test device keeps its record over the restart; without clearing it the two buzzes above
  // would still be there.
  device_.buzzes.clear();
  StartRun();
  // The car is looked up again, since the pointer above belongs to the run before the restart.
  world().FindByTag("Player")->Get<Velkaro::Car>()->ChangeHealth(-1);
  EXPECT_TRUE(device_.buzzes.empty());
}

TEST_F(SettingsTest, ReducedMotionKeepsTheCameraFromLeaning) {
  platform::Prefs().SetInt("ReducedMotion", 1);
  StartRun();
  platform::SceneObject* camera = At("CameraHolder/Shake/Main Camera");
  ASSERT_NE(camera, nullptr);
  // The height of the camera's right-hand axis changes when the camera rolls, so it serves as a
  // measure of lean without working out an angle.
  const float restRoll = camera->transform().right().y;
  // No enddrag follows, so the pad stays held at its right edge while the second passes.
  PlayScript("1 drag CanvasGame/LeftRight/TouchPad 1.0 0.5\n");
  Seconds(1);
  // Shows that the car really is being steered; otherwise a level camera would prove nothing.
  ASSERT_GT(Velkaro::GameController::_instance->playerDirection, 0.9f) << "steering right";
  EXPECT_NEAR(camera->transform().right().y, restRoll, 0.001f);
}

}  // namespace
