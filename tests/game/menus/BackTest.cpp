// Back on every screen, by Escape and by a gamepad's B ("Cancel"): each screen goes back one step, and
// a dialog that waits for an answer stays.
#include "support/ShippedGameTest.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"

namespace {

using platform::Prefs;

// Escape as a keyboard sends it, and B as the window hands a gamepad's east button on.
const char* const kBacks[] = {"key Escape", "tap Cancel"};

// Launches shipped scenes with a UiSystem of its own added to the engine, so that Back travels
// from the scripted input to the screen that is open. Most tests repeat the whole path for both
// entries of kBacks and launch the scene anew each time, so one round's leftovers don't help the
// next.
class BackTest : public velkaro_test::ShippedGameTest {
protected:
  BackTest() { engine().AddSystem(&ui_); }
  // The engine was given the address of ui_, so the system has to be taken out here, before the
  // member is destroyed and while the base class still has its engine.
  ~BackTest() override { engine().RemoveSystem(&ui_); }

  bool Shown(const std::string& path) {
    platform::SceneObject* object = world().FindPath(path);
    // An object that is missing and one under an inactive parent both count as not shown.
    return object && object->activeInHierarchy();
  }
  /// Back once the screen's intro is over (a fading panel takes no input, as it takes no tap).
  void Back(const char* how) {
    Seconds(1);
    PlayScript(std::string("1 ") + how);
    Frames(2);
  }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(BackTest, TheShopGoesBackToTheMainMenu) {
  for (const char* back : kBacks) {
    Launch("GamePlay");
    ASSERT_TRUE(Shown("CanvasShop/Base/Back")) << "a visible way back too";
    Back(back);
    EXPECT_TRUE(WaitForScene("StartMenu")) << back;
    // The shop has no object tagged Player until a run starts, so its absence shows that Back did
    // not act as Select.
    EXPECT_EQ(world().FindByTag("Player"), nullptr) << back << ": no run was started";
  }
}

TEST_F(BackTest, ThePauseMenuGoesBackIntoTheRun) {
  for (const char* back : kBacks) {
    Launch("GamePlay");
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    // Waits out the delay after the start of a run, during which the pause button has no effect.
    Seconds(1.2f);
    ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
    Frames(30);
    ASSERT_EQ(engine().clock().scale(), 0) << back;
    Back(back);
    // Asks only that time runs again, whatever the scale.
    EXPECT_NE(engine().clock().scale(), 0) << back << ": resumed";
    EXPECT_FALSE(Shown("CanvasPause/Base")) << back;
  }
}

// Only where the device could go back to full screen does the pause menu offer it.
TEST_F(BackTest, ThePauseMenuOffersFullScreenOnlyWhereTheDeviceCouldGoBackToIt) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.2f);
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(30);
  EXPECT_FALSE(Shown("CanvasPause/Base/FullScreen/Button")) << "a desktop window, or a page in full screen";
  device_.fullscreenOffered = true;
  // The button follows the device's flag while the menu stays open, so a frame has to pass after
  // each change of it.
  Frames(1);
  ASSERT_TRUE(Shown("CanvasPause/Base/FullScreen/Button"));
  EXPECT_EQ(Text("CanvasPause/Base/FullScreen/Button/Text"), "FULL SCREEN");
  ASSERT_TRUE(Tap("CanvasPause/Base/FullScreen/Button"));
  EXPECT_EQ(device_.fullscreenAsks, 1);
  // Tapping the button only counts a request; the test itself then plays the page having gone to
  // full screen.
  device_.fullscreenOffered = false;
  Frames(1);
  EXPECT_FALSE(Shown("CanvasPause/Base/FullScreen/Button")) << "gone once the page is in full screen";
  EXPECT_EQ(engine().clock().scale(), 0) << "still paused";
}

TEST_F(BackTest, TheBoardsGoBackToTheMainMenu) {
  for (const char* back : kBacks) {
    Launch("StartMenu");
    Seconds(2);
    ASSERT_TRUE(Tap("CanvasMenu/Center/Boards"));
    ASSERT_TRUE(Shown("CanvasBoards/Back")) << "a visible way back too";
    Back(back);
    EXPECT_FALSE(Shown("CanvasBoards")) << back;
    EXPECT_TRUE(Shown("CanvasMenu/Center/Play")) << back;
    platform::ui::UiFocus* focus = platform::ui::UiFocus::Current();
    // Focus depends on the layout, so the window size is passed in. Without a UiFocus the pointer
    // stays null and the assertion below reports it.
    platform::ui::UiButton* focused = focus ? focus->Focused(ui_.windowSize()) : nullptr;
    ASSERT_NE(focused, nullptr) << back << ": the arrows go on from the button that opened the boards";
    EXPECT_EQ(focused->object().path(), "CanvasMenu/Center/Boards") << back;
  }
}

TEST_F(BackTest, PrivacyOptionsGoBackToTheDialogWhichWaitsForAnAnswer) {
  for (const char* back : kBacks) {
    Launch("Launch");
    ASSERT_TRUE(Tap("Consent/Dialog/Base/Options"));
    ASSERT_TRUE(Shown("PrivacyOptions/Panel"));
    Back(back);
    EXPECT_FALSE(Shown("PrivacyOptions/Panel")) << back;
    EXPECT_TRUE(Shown("Consent/Dialog")) << back;
    EXPECT_FALSE(Shown("Consent/Dialog/Base/Close")) << "the first dialog has no way out";

    // The first Back closed only the options panel. The second meets the dialog itself, which must
    // neither close nor store anything: both preferences still read as the default -1.
    Back(back);
    EXPECT_TRUE(Shown("Consent/Dialog")) << back << ": the unanswered dialog stays";
    EXPECT_EQ(Scene(), "Launch");
    EXPECT_EQ(Prefs().GetInt("ConsentAccepted", -1), -1) << back;
    EXPECT_EQ(Prefs().GetInt("ConsentValue", -1), -1) << back;
  }
}

TEST_F(BackTest, TheDialogReopenedFromTheTitleClosesWithTheAnswerUnchanged) {
  // An answer stored before the launch keeps the dialog from opening by itself, so the title's
  // Privacy button can be reached.
  Prefs().SetInt("ConsentAccepted", 1);
  for (const char* back : kBacks) {
    Launch("Launch");
    ASSERT_FALSE(Shown("Consent/Dialog"));
    ASSERT_TRUE(Tap("CanvasTitle/Privacy"));
    ASSERT_TRUE(Shown("Consent/Dialog/Base/Close")) << "a visible way out";
    Back(back);
    EXPECT_FALSE(Shown("Consent/Dialog")) << back;
    EXPECT_EQ(Scene(), "Launch");
    EXPECT_EQ(Prefs().GetInt("ConsentAccepted", -1), 1) << back;
  }
  // Carries on in the scene of the last round, where the dialog is closed again, to check that the
  // visible Close button does the same as Back.
  ASSERT_TRUE(Tap("CanvasTitle/Privacy"));
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Close"));
  EXPECT_FALSE(Shown("Consent/Dialog"));
  EXPECT_EQ(Prefs().GetInt("ConsentAccepted", -1), 1);
}

TEST_F(BackTest, AnAnswerInThePrivacyOptionsClosesTheDialogToo) {
  Launch("Launch");
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Options"));
  // The answers are not there at once after the options open, so the tap has to wait for them.
  ASSERT_TRUE(RunUntil([&] { return Shown("PrivacyOptions/Panel/Base/Decline"); }, "the answers"));
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Decline"));
  Frames(2);
  EXPECT_FALSE(Shown("PrivacyOptions/Panel"));
  EXPECT_FALSE(Shown("Consent/Dialog")) << "no second question after the answer";
  // Decline is recorded as 1 under ConsentValue; with the default of -1, reading 1 proves that it
  // was written.
  EXPECT_EQ(Prefs().GetInt("ConsentValue", -1), 1);
  // A successful tap shows that no dialog covers the title any more.
  EXPECT_TRUE(Tap("CanvasTitle/Start")) << "the title leads on";
}

}  // namespace
