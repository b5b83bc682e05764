// The shipped game played in other languages: menus, shop and game over read in the language chosen,
// with its numbers, while the texts given word for word stay in English; a change of language while
// the menu is up shows at the next frame.
#include "support/ShippedGameTest.h"

#include "app/Language.h"
#include "engine/data/Texts.h"
#include "engine/ui/UiSystem.h"
#include "game/vehicles/Car.h"

namespace {

// With the interface system, as the program runs it: it brings texts shown by key up to date.
class LanguagesTest : public velkaro_test::ShippedGameTest {
protected:
  LanguagesTest() { engine().AddSystem(&ui_); }
  ~LanguagesTest() override { engine().RemoveSystem(&ui_); }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(LanguagesTest, TheMainMenuReadsInTheLanguageAndFollowsAChange) {
  platform::Prefs().SetInt("Money", 12345);
  platform::Prefs().SetInt("BestScore", 4321);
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
  EXPECT_TRUE(Tap("CanvasMenu/Bottom/MusicButton"));
  Frames(2);
  EXPECT_EQ(Text("CanvasMenu/Bottom/MusicButton/Text"), "MUSIC:OFF");
  EXPECT_EQ(StoredPreferences()->GetString("VelkaroLanguage"), "ru");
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
  ASSERT_TRUE(Tap("CanvasShop/Base/Prev"));
  Frames(2);
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(2);
  Velkaro::Car* car = world().FindByTag("Player")->Get<Velkaro::Car>();
  car->ChangeHealth(-car->health);
  const platform::SceneObject* gameOver = world().FindPath("CanvasGameOver");
  ASSERT_TRUE(RunUntil([&] { return gameOver->activeInHierarchy(); }, "the game-over screen"));
  EXPECT_EQ(Text("CanvasGameOver/Base/Title"), "DÉTRUIT\u00a0!");
  const std::string banked = Text("CanvasGameOver/Base/Banked");
  EXPECT_EQ(banked.rfind("Pièces encaissées\u00a0: +", 0), 0u) << banked;
}

}  // namespace
