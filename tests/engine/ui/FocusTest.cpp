// Keyboard and gamepad focus: it moves between the buttons a player can reach, is drawn framed, and a
// "Submit" clicks it once, before any component reads the press.
#include "UiTestSupport.h"

#include "engine/ui/UiBackButton.h"
#include "engine/ui/UiFocus.h"

#include <algorithm>

namespace platform::ui::testing {
namespace {

const render::Color kFrame{1, 0, 1, 1};  // a frame colour nothing else here has

// Tests send keys, buttons or axis values through the input, run frames, and then read either the
// focused button's name or the journal of clicks. The menu holds four reachable buttons and three
// that are covered, hidden or disabled, and a second canvas opts out of keyboard navigation. That
// way a wrong choice by the focus shows up as an unexpected name or journal line.
class FocusTest : public UiTest {
protected:
  // A row of three buttons over a second row of one, and a covered, a hidden and a disabled button.
  FocusTest() {
    SceneObject& canvas = MakeCanvas("Menu");
    for (const char* name : {"Left", "Middle", "Right"}) {
      const float x = name[0] == 'L' ? 100 : name[0] == 'M' ? 500 : 900;
      Watch(MakeButton(canvas, name, {x, 100, 200, 80}), name);
    }
    // Placed 20 units right of Middle, so moving down and up between them must work without exact
    // alignment.
    Watch(MakeButton(canvas, "Below", {520, 400, 200, 80}), "Below");
    Watch(MakeButton(canvas, "Covered", {100, 600, 200, 80}), "Covered");
    // Made after the covered button and larger on every side, so it lies over the whole of it.
    Place(canvas, "Cover", {50, 580, 300, 120}).Add<UiImage>();
    MakeButton(canvas, "Hidden", {900, 400, 200, 80}).object().SetActive(false);
    MakeButton(canvas, "Disabled", {900, 600, 200, 80}).interactable = false;
    SceneObject& hud = MakeCanvas("Hud");
    // Keeps Steer out of the focus's reach although it is visible and enabled.
    hud.Get<Canvas>()->keyboardNavigation = false;
    MakeButton(hud, "Steer", {500, 600, 200, 80});
    focus = &world().Create("EventSystem").Add<UiFocus>();
    focus->highlightColor = {kFrame.r, kFrame.g, kFrame.b, kFrame.a};
    // Gives the tests a drawn frame to look at before they send any input.
    Frames(1);
  }
  // Asks for the focus as it counts in this window: a selected button that is out of reach gives
  // null, and so "nothing".
  std::string Focused() {
    UiButton* button = focus->Focused(ui.windowSize());
    return button ? button->object().name() : "nothing";
  }
  // Press and release each get a frame, so the same key hit twice in a row counts as two presses.
  void Hit(platform::Key key) {
    GetInput().PressKey(key);
    Frames(1);
    GetInput().ReleaseKey(key);
    Frames(1);
  }

  UiFocus* focus;
};

TEST_F(FocusTest, ArrowsAndTabMoveOnlyBetweenTheButtonsAPlayerCanReach) {
  EXPECT_EQ(Focused(), "nothing");
  struct Step {
    platform::Key key;
    const char* focused;
  };
  // The first push goes from the middle of the window the way it points (Middle lies left of the
  // middle's x). Covered, hidden, disabled and the HUD's buttons are never reached; no move past the
  // last one.
  const Step steps[] = {{Key::Right, "Right"}, {Key::Left, "Middle"}, {Key::Left, "Left"},
                        {Key::Left, "Left"},   {Key::Right, "Middle"}, {Key::Down, "Below"},
                        {Key::Down, "Below"},  {Key::Up, "Middle"},    {Key::Left, "Left"},
                        {Key::Tab, "Middle"},  {Key::Tab, "Right"},    {Key::Tab, "Below"},
                        {Key::Tab, "Left"}};
  // Arrows stop at the ends: Left from "Left" and Down from "Below" stay put. Tab goes through
  // Left, Middle, Right and Below, then wraps round to Left.
  for (const Step& step : steps) {
    Hit(step.key);
    EXPECT_EQ(Focused(), step.focused) << "after " << KeyName(step.key);
  }
  // Left down on purpose, so that it is still held when Tab arrives.
  GetInput().PressKey(Key::LeftShift);
  Hit(Key::Tab);
  EXPECT_EQ(Focused(), "Below") << "Shift+Tab goes back";
  EXPECT_TRUE(journal.empty()) << "moving the focus clicks nothing";
}

TEST_F(FocusTest, TheFocusedButtonIsFramedAndTintedAndSubmitClicksItOnce) {
  EXPECT_EQ(std::count_if(capture.geometry.vertices.begin(), capture.geometry.vertices.end(),
                          [&](const render::ScreenVertex& v) { return v.color == kFrame; }),
            0)
      << "nothing focused, nothing framed";
  // From no focus, Right picks "Right" and Left then steps to "Middle".
  Hit(Key::Right);
  Hit(Key::Left);
  ASSERT_EQ(Focused(), "Middle");
  UiButton& middle = *world().FindPath("Menu/Middle")->Get<UiButton>();
  EXPECT_EQ(middle.currentTint(), middle.hoverTint);
  // The frame's corners lie the frame's width outside the button.
  glm::vec2 low{1e9f}, high{-1e9f};
  // Gathers the smallest and largest corner over all vertices in the frame's colour. The start
  // values lie far outside the window, so with no framed vertex the checks below fail.
  for (const render::ScreenVertex& v : capture.geometry.vertices) {
    if (v.color != kFrame) continue;
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  // Middle covers 500, 100 to 700, 180, and the frame reaches 5 further on each side.
  EXPECT_EQ(low, glm::vec2(495, 95));
  EXPECT_EQ(high, glm::vec2(705, 185));

  GetInput().PressButton("Submit");
  Frames(1);
  EXPECT_TRUE(GetInput().Claimed("Submit")) << "taken before the components' steps";
  GetInput().ReleaseButton("Submit");
  // More frames after the release, which must not click again.
  Frames(2);
  // A submit gives only the click, without the press and release lines that a pointer leaves.
  EXPECT_EQ(journal, std::vector<std::string>{"Middle:click"});
}

TEST_F(FocusTest, ASelectionThatIsHiddenOrCoveredIsNeitherDrawnNorClicked) {
  for (const char* path : {"Menu/Covered", "Menu/Hidden"}) {
    // Selecting does not check reach; the selection is only ignored when the focus is asked for or
    // a submit comes.
    focus->Select(world().FindPath(path));
    GetInput().PressButton("Submit");
    Frames(1);
    GetInput().ReleaseButton("Submit");
    Frames(1);
    EXPECT_EQ(Focused(), "nothing") << path;
  }
  EXPECT_TRUE(journal.empty());
}

TEST_F(FocusTest, AnAxisPushAComponentClaimedDoesNotMoveTheFocus) {
  focus->Select(world().FindPath("Menu/Left"));
  GetInput().SetAxis("Horizontal", 1);
  Frames(1);
  EXPECT_EQ(Focused(), "Middle");
  // The axis returns to rest for a frame, so the next push counts as a new one.
  GetInput().SetAxis("Horizontal", 0);
  Frames(1);

  // Claims the axis during its own step, in the same frame the push arrives, and that must be
  // early enough to hold the focus back.
  struct Claimer : Component {
    void OnFrame() override {
      if (GetInput().Axis("Horizontal") != 0) GetInput().Claim("Horizontal");
    }
  };
  world().Create("Shop").Add<Claimer>();
  GetInput().SetAxis("Horizontal", 1);
  Frames(1);
  // Without the claim this push would have moved on to "Right".
  EXPECT_EQ(Focused(), "Middle");
}

TEST_F(FocusTest, EnterClicksTheScreensEnterButtonWhileSpaceClicksTheFocusedOne) {
  focus->enterButton = world().FindPath("Menu/Middle");
  focus->Select(world().FindPath("Menu/Right"));
  // Enter clicks Middle without moving the focus there, so Space still clicks Right.
  for (Key key : {Key::Enter, Key::Space}) Hit(key);
  EXPECT_EQ(journal, (std::vector<std::string>{"Middle:click", "Right:click"}));

  journal.clear();
  focus->enterButton = world().FindPath("Menu/Covered");
  Hit(Key::Enter);
  EXPECT_EQ(journal, std::vector<std::string>{"Right:click"}) << "an enter button out of reach leaves Enter to the focus";
}

TEST_F(FocusTest, CancelClicksTheTopMostBackButtonAPlayerCanReachAndOnlyThenClaimsIt) {
  // Reads the claim after the press's frame and before the release, then runs another frame so
  // that the next call is a new press.
  auto pressCancel = [&] {
    GetInput().PressButton("Cancel");
    Frames(1);
    const bool claimed = GetInput().Claimed("Cancel");
    GetInput().ReleaseButton("Cancel");
    Frames(1);
    return claimed;
  };
  EXPECT_FALSE(pressCancel()) << "no way back here: Cancel is left to the screen's components";
  // Both get a back button, but only Left can be reached.
  for (const char* path : {"Menu/Covered", "Menu/Left"}) world().FindPath(path)->Add<UiBackButton>();
  EXPECT_TRUE(pressCancel());
  EXPECT_EQ(journal, std::vector<std::string>{"Left:click"}) << "the covered one is out of reach";

  journal.clear();
  // The higher order puts the dialog above the menu. Its button does not cover Left, so both back
  // buttons are in reach and the order alone decides.
  SceneObject& dialog = MakeCanvas("Dialog", 5);
  UiButton& close = MakeButton(dialog, "Close", {1150, 20, 100, 60});
  close.object().Add<UiBackButton>();
  Watch(close, "Close");
  EXPECT_TRUE(pressCancel());
  EXPECT_EQ(journal, std::vector<std::string>{"Close:click"}) << "a dialog's way back before the screen's";
}

}  // namespace
}  // namespace platform::ui::testing
