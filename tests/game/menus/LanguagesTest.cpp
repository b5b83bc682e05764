// The shipped game played in other languages: menus, shop and game over read in the language chosen,
// with its numbers, while the texts given word for word stay in English; a change of language while
// the menu, the shop or a paused run is up shows at the next frame, the numbers code wrote too.
#include "support/ShippedGameTest.h"

#include "app/Language.h"
#include "engine/data/Texts.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameController.h"
#include "game/vehicles/Car.h"

namespace {

// With the interface system, as the program runs it: it brings texts shown by key up to date.
class LanguagesTest : public velkaro_test::ShippedGameTest {
protected:
  // ui_ is built before this body runs and destroyed after the destructor's body, so the engine
  // holds its address only while the object exists.
  LanguagesTest() { engine().AddSystem(&ui_); }
  ~LanguagesTest() override { engine().RemoveSystem(&ui_); }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(LanguagesTest, TheMainMenuReadsInTheLanguageAndFollowsAChange) {
  platform::Prefs().SetInt("Money", 12345);
  platform::Prefs().SetInt("BestScore", 4321);
  // Set before the launch, so the screen is built in German from the start; ChangeLanguage below
  // covers the other path, a screen already up that has to follow.
  platform::GetTexts().SetLanguage("de");
  Launch("StartMenu");
  EXPECT_EQ(Text("CanvasMenu/Center/Play/Text"), "SPIELEN");
  EXPECT_EQ(Text("CanvasMenu/Top/BestPanel/Label"), "REKORD");
  EXPECT_EQ(Text("CanvasMenu/Top/CoinPanel/Text"), "12.345");
  EXPECT_EQ(Text("CanvasMenu/Top/BestPanel/Text"), "4.321");
  EXPECT_EQ(Text("CanvasMenu/Bottom/MusicButton/Text"), "MUSIC:ON") << "a label the game reads back stays as given";

  ASSERT_TRUE(platform::app::ChangeLanguage("ru"));
  Frames(1);
  EXPECT_EQ(Text("CanvasMenu/Center/Play/Text"), "ИГРАТЬ");
  EXPECT_EQ(Text("CanvasMenu/Top/CoinPanel/Text"), "12\u00a0345");
  EXPECT_EQ(Text("CanvasMenu/Top/BestPanel/Text"), "4321") << "Russian groups from five digits";
  // The tap has to turn ON into OFF while the interface is Russian, which works only if the label
  // the game reads back was left untranslated.
  EXPECT_TRUE(Tap("CanvasMenu/Bottom/MusicButton"));
  Frames(2);
  EXPECT_EQ(Text("CanvasMenu/Bottom/MusicButton/Text"), "MUSIC:OFF");
  EXPECT_EQ(StoredPreferences()->GetString("VelkaroLanguage"), "ru");
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(LanguagesTest, TheShopAndTheGameOverScreenReadInTheLanguage) {
  platform::Prefs().SetInt("Money", 2500);
  platform::GetTexts().SetLanguage("fr");
  Launch("GamePlay");
  Seconds(1);
  EXPECT_EQ(Text("CanvasShop/Base/Title"), "CHOISIS TA VOITURE");
  EXPECT_EQ(Text("CanvasShop/Base/Money/Text"), "2\u00a0500$");
  EXPECT_EQ(Text("CanvasShop/Base/Select/Text"), "PLAY!") << "given word for word";
  ASSERT_TRUE(Tap("CanvasShop/Base/Next"));
  Frames(2);
  EXPECT_EQ(Text("CanvasShop/Base/Select/Text"), "600$");
  // Goes back to the car that reads PLAY!, since Select on the one marked 600$ would not be a
  // press of PLAY!.
  ASSERT_TRUE(Tap("CanvasShop/Base/Prev"));
  Frames(2);
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(2);
  ASSERT_TRUE(CrashToGameOver());
  EXPECT_EQ(Text("CanvasGameOver/Base/Title"), "DÉTRUIT\u00a0!");
  const std::string banked = Text("CanvasGameOver/Base/Banked");
  // rfind with position 0 tests for a prefix; the amount after the plus depends on the run and is
  // left open.
  EXPECT_EQ(banked.rfind("Pièces encaissées\u00a0: +", 0), 0u) << banked;
}

TEST_F(LanguagesTest, AChangeInTheSettingsOfAPausedRunShowsInTheHudAndThePauseAtTheNextFrame) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.5f);
  // Takes the score to five digits, the length from which Russian groups; a score such as 4321
  // would read the same before and after the change.
  Velkaro::GameController::_instance->ChangeScore(12000);
  Velkaro::Car* car = world().FindByTag("Player")->Get<Velkaro::Car>();
  // ChangeHealth takes a difference, so this lands on 0.5 whatever the health was: from 1 it
  // passes -0.5. A half needs a decimal sign, which differs between the languages.
  car->ChangeHealth(0.5f - car->health);
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(30);
  ASSERT_TRUE(Tap("CanvasPause/Base/Settings"));
  Frames(2);
  const std::string score = Text("CanvasGame/ScoreText");
  // The run may have added points, so only the leading 12 is fixed. Five characters starting with
  // 12 also guarantee that substr(2) below is the last three digits: 12034 gives 034, expected in
  // Russian as 12, a no-break space and 034.
  ASSERT_TRUE(score.size() == 5 && score.rfind("12", 0) == 0) << score;
  EXPECT_EQ(Text("CanvasGame/HealthBar/Text"), "0.5");

  ASSERT_TRUE(Tap("SettingsScreen/Base/LanguagePrev"));  // back round the start: Russian
  Frames(1);
  const std::string russianScore = "12\u00a0" + score.substr(2);
  EXPECT_EQ(Text("CanvasGame/ScoreText"), russianScore);
  EXPECT_EQ(Text("CanvasGame/HealthBar/Text"), "0,5");
  EXPECT_EQ(Text("CanvasGame/boostBar/Label"), "НИТРО");
  EXPECT_EQ(Text("CanvasPause/Base/Title"), "ПАУЗА");
  EXPECT_EQ(Text("CanvasPause/Base/Resume/Text"), "ПРОДОЛЖИТЬ");
  EXPECT_EQ(Text("CanvasPause/Base/PadSide/Text"), "РУЛЬ: СПРАВА");
  EXPECT_EQ(Text("SettingsScreen/Base/Vibration/Text"), "ВИБРАЦИЯ: ВКЛ");

  ASSERT_TRUE(Tap("SettingsScreen/Base/Close"));
  ASSERT_TRUE(Tap("CanvasPause/Base/Resume"));
  ASSERT_TRUE(CrashToGameOver());
  const std::string banked = Text("CanvasGameOver/Base/Banked");
  // Must hold before the cut below, which counts bytes from the plus sign.
  ASSERT_EQ(banked.rfind("Монеты на счёт: +12\u00a0", 0), 0u) << banked;
  ASSERT_TRUE(platform::app::ChangeLanguage("de"));
  Frames(1);
  // The 5 skips the plus, the two digits of 12 and the no-break space, which takes two bytes in
  // UTF-8. What is left is the last three digits, so +12 034 must become +12.034.
  EXPECT_EQ(Text("CanvasGameOver/Base/Banked"), "Münzen gutgeschrieben: +12." + banked.substr(banked.rfind('+') + 5));
  EXPECT_EQ(Text("CanvasGameOver/Base/TextScore").substr(0, 3), "12.");
  EXPECT_EQ(Text("CanvasGameOver/Base/Title"), "TOTALSCHADEN!");
}

}  // namespace
