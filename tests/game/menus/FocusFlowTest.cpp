// Players on the shipped scenes, with the interface system the program runs: one Submit is one action,
// a dialog that asks for an answer has none chosen for the player, and what is hidden takes no touch.
#include "support/ShippedGameTest.h"

#include "engine/ui/UiFocus.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace {

using platform::Prefs;

// Plays the shipped scenes as a player with keys, Submit, taps or a pointer would, and checks
// after each input where the focus stands, what is shown and what was stored. Scripted input
// passes through the engine to the UiSystem that the fixture adds, which acts on the focused
// button. Focus belongs to the screen that is open, so tests launch the scene and often wait for a
// screen before they send anything. Preferences that a scene should start with are stored before
// Launch.
constexpr const char* kPrice = "CanvasShop/Base/Select/Text";

class FocusFlowTest : public velkaro_test::ShippedGameTest {
protected:
  FocusFlowTest() { engine().AddSystem(&ui_); }
  // Takes the system out while ui_ still exists, since members are destroyed after this body has
  // run.
  ~FocusFlowTest() override { engine().RemoveSystem(&ui_); }

  // Gives the path of the focused button, or "nothing" both when there is no UiFocus and when it
  // has no button focused, so tests compare a single string.
  std::string Focused() {
    platform::ui::UiFocus* focus = platform::ui::UiFocus::Current();
    platform::ui::UiButton* button = focus ? focus->Focused(ui_.windowSize()) : nullptr;
    return button ? button->object().path() : "nothing";
  }
  bool Shown(const std::string& path) {
    platform::SceneObject* object = world().FindPath(path);
    return object && object->activeInHierarchy();
  }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(FocusFlowTest, InTheShopOneSubmitBuysTheCarAndASecondOneStartsTheRun) {
  Prefs().SetInt("Money", 5000);
  Launch("GamePlay");
  ASSERT_EQ(Focused(), "CanvasShop/Base/Select");
  EXPECT_EQ(Text("CanvasShop/Base/Name"), "Sportster");
  PlayScript("1 key Right");
  EXPECT_EQ(Focused(), "CanvasShop/Base/Select") << "the arrow browsed the cars and left the focus";
  EXPECT_EQ(Text("CanvasShop/Base/Name"), "Roadrunner");
  const std::string price = Text(kPrice);
  // Also guards the std::stoi below, which throws on a text that does not begin with a number.
  ASSERT_NE(price, "PLAY!") << "the second car is for sale";

  PlayScript("1 tap Submit");
  Frames(5);
  EXPECT_EQ(Text(kPrice), "PLAY!");
  // The price comes from the button as it read before the purchase, so the check holds for
  // whatever the car costs, as long as 5000 covers it.
  EXPECT_EQ(Prefs().GetInt("Money", 0), 5000 - std::stoi(price));
  EXPECT_EQ(world().FindByTag("Player"), nullptr) << "bought, not yet playing";
  EXPECT_TRUE(Shown("CanvasShop"));

  PlayScript("1 tap Submit");
  EXPECT_NE(world().FindByTag("Player"), nullptr);
  EXPECT_FALSE(Shown("CanvasShop"));
}

TEST_F(FocusFlowTest, TheConsentDialogIgnoresSubmitUntilThePlayerFocusesAnAnswer) {
  Launch("Launch");
  ASSERT_TRUE(Shown("Consent/Dialog"));
  EXPECT_EQ(Focused(), "nothing");
  // Tries Submit, Enter and Space in turn, since each could press a button if one were focused.
  PlayScript("1 tap Submit\n+3 key Enter\n+3 key Space");
  EXPECT_TRUE(Shown("Consent/Dialog"));
  EXPECT_EQ(Prefs().GetInt("ConsentAccepted", -1), -1) << "no answer was recorded";
  // Fails only if the title's button is both shown and focused; being visible beneath the dialog
  // is allowed.
  EXPECT_FALSE(Shown("CanvasTitle/Start") && Focused() == "CanvasTitle/Start") << "the title under the dialog is out of reach";

  // An arrow is the player's own choice of an answer; only after it may Enter press the button.
  PlayScript("1 key Left");
  EXPECT_EQ(Focused(), "Consent/Dialog/Base/Yes");
  PlayScript("1 key Enter\n+3 key Space");
  EXPECT_EQ(Prefs().GetInt("ConsentAccepted", -1), 1);
  EXPECT_TRUE(RunUntil([&] { return !Shown("Consent/Dialog"); }, "the dialog to close"));
}

// The first arrow lands where it points from the middle of the dialog, so Right then Enter is the
// player's NO, never a YES chosen for them.
TEST_F(FocusFlowTest, TheConsentDialogsFirstArrowGoesTheWayItPointsAndAnswersNothing) {
  const struct {
    const char* arrow;
    const char* focused;
  } cases[] = {{"Right", "Consent/Dialog/Base/No"}, {"Left", "Consent/Dialog/Base/Yes"},
               {"Down", "Consent/Dialog/Base/Terms"}, {"Up", "nothing"}};
  for (const auto& c : cases) {
    // A fresh launch clears the focus, so each arrow is the first one the dialog sees. Up finds no
    // button above the middle and leaves the focus empty.
    Launch("Launch");
    PlayScript(std::string("1 key ") + c.arrow);
    EXPECT_EQ(Focused(), c.focused) << c.arrow;
    EXPECT_TRUE(Shown("Consent/Dialog")) << c.arrow;
  }
  Launch("Launch");
  PlayScript("1 key Right\n+2 key Enter");
  ASSERT_TRUE(WaitForScene("StartMenu"));
  // The scene has moved on, so NO was accepted as an answer, yet it must not be stored as 1.
  EXPECT_NE(Prefs().GetInt("ConsentAccepted", -1), 1) << "the player said NO";
}

TEST_F(FocusFlowTest, OpeningScreensFocusTheirFirstButtonAndEnterOnTheMenuPlays) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.5f);
  PlayScript("1 key Escape");
  EXPECT_EQ(Focused(), "CanvasPause/Base/Resume");
  PlayScript("1 key Enter");
  EXPECT_EQ(platform::GetClock().scale(), 1) << "Enter resumed the run";

  Launch("StartMenu");
  PlayScript("1 key Down");
  // The arrow has to move the focus off Play first, or Enter would prove nothing about working
  // from elsewhere.
  ASSERT_NE(Focused(), "CanvasMenu/Center/Play");
  PlayScript("1 key Enter");
  EXPECT_TRUE(WaitForScene("Loading")) << "Enter plays, as the menu's hint says, wherever the focus is";
}

TEST_F(FocusFlowTest, TheHiddenPauseMenusButtonTakesNoPointerScriptOrKey) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.5f);
  ASSERT_FALSE(Shown("CanvasPause"));
  // The layout still gives a rectangle for the hidden button, so the pointer can be pressed
  // exactly where the button would be.
  const platform::ui::PixelRect rect = platform::ui::RectOfObject(*At("CanvasPause/Base/Menu"), ui_.windowSize());
  const platform::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  engine().input().MovePointer(centre);
  engine().input().PressPointer();
  // A frame between press and release lets the interface see them as two events, as in a real
  // click.
  Frames(1);
  engine().input().ReleasePointer();
  Frames(1);
  // After the pointer come the other ways in: a scripted click by path, then Submit before and
  // after an arrow key that might have moved the focus into the hidden menu.
  PlayScript("1 click CanvasPause/Base/Menu\n2 tap Submit\n4 keydown Down\n5 keyup Down\n6 tap Submit");
  Frames(5);

  EXPECT_EQ(Scene(), "GamePlay");
  EXPECT_NE(world().FindByTag("Player"), nullptr) << "the run goes on";
  EXPECT_EQ(Focused(), "nothing") << "the HUD's buttons take no keyboard focus during a run";
  int refusals = 0;
  // Adds 1 for each matching line, because the comparison yields a bool. Exactly one refusal is
  // expected, for the one scripted click.
  for (const std::string& line : Problems()) refusals += line.find("refused `click CanvasPause/Base/Menu`") != std::string::npos;
  EXPECT_EQ(refusals, 1);
}

}  // namespace
