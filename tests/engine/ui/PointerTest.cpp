// Pointer presses reach the top-most widget that takes them, press and release held buttons, and click
// only when released over the button pressed.
#include "UiTestSupport.h"

#include <functional>

namespace platform::ui::testing {
namespace {

using Journal = std::vector<std::string>;

// A full tap journals these three entries in this order; TapOf("top") is top:press, top:release,
// top:click. Comparing whole journals also proves that no other watched button was told anything.
Journal TapOf(const std::string& label) { return {label + ":press", label + ":release", label + ":click"}; }

class PointerTest : public UiTest {
protected:
  // Three buttons stacked over one spot: "First" and "Second" are siblings on a canvas of sortOrder 0;
  // "Top" sits in a panel on a canvas of sortOrder 2, made before the other canvas.
  struct Stack {
    SceneObject* high;
    SceneObject* low;
    SceneObject* panel;
    UiButton* top;
    UiButton* first;
    UiButton* second;
  };
  // Place measures from the parent's top-left, and the panel starts at 0, 0, so "Top" keeps its
  // numbers as canvas coordinates and covers 300 to 400 both ways. "Second" covers 200 to 500 and
  // "First" 100 to 500. The higher canvas is made first, so the sort order, not the order of
  // creation, has to put "Top" in front.
  Stack BuildStack() {
    Stack s;
    s.high = &MakeCanvas("High", 2);
    s.panel = &Place(*s.high, "Panel", {0, 0, 1280, 720});
    s.top = &MakeButton(*s.panel, "Top", {300, 300, 100, 100});
    s.low = &MakeCanvas("Low", 0);
    s.first = &MakeButton(*s.low, "First", {100, 100, 400, 400});
    s.second = &MakeButton(*s.low, "Second", {200, 200, 300, 300});
    Watch(*s.top, "top");
    Watch(*s.first, "first");
    Watch(*s.second, "second");
    return s;
  }
  // The journal is cleared after the frame, so anything the teardown makes the buttons report is
  // dropped before the next case. The pointers in `s` must not be used after this call.
  void Remove(const Stack& s) {
    world().Destroy(*s.high);
    world().Destroy(*s.low);
    Frames(1);
    journal.clear();
  }

  // 350 lies inside all three squares: 300 to 400, 200 to 500 and 100 to 500.
  static constexpr Vec2 kAllThree{350, 350};
  // 250 is short of the 300 where "Top" begins, but inside the other two.
  static constexpr Vec2 kLowTwo{250, 250};
  // 150 is short of the 200 where "Second" begins, which leaves "First" alone.
  static constexpr Vec2 kFirstOnly{150, 150};
};

TEST_F(PointerTest, ATapClicksOnlyTheTopMostButton) {
  BuildStack();
  const std::pair<Vec2, const char*> taps[] = {{kAllThree, "top"}, {kLowTwo, "second"}, {kFirstOnly, "first"}};
  for (auto [at, label] : taps) {
    journal.clear();
    Tap(at);
    EXPECT_EQ(journal, TapOf(label)) << label;
  }
  journal.clear();
  // No button reaches past 500, so this spot has only the panel over it, and the panel has no
  // image or button to take the tap.
  Tap({900, 600});
  EXPECT_TRUE(journal.empty());
}

TEST_F(PointerTest, WhatCoversOrStopsTheTopButtonDecidesWhoGetsTheTap) {
  struct Case {
    const char* what;
    std::function<void(Stack&)> change;
    Journal expected;
  };
  // Each case changes a fresh stack and then taps where all three buttons overlap. TapOf("second")
  // means the tap fell through to the canvas below; an empty journal means something in front took
  // it without any button being told.
  const Case cases[] = {
      {"a fade that blocks its panel", [](Stack& s) { s.panel->Add<UiFade>().interactable = false; }, TapOf("second")},
      {"an inactive button", [](Stack& s) { s.top->object().SetActive(false); }, TapOf("second")},
      {"a disabled button and image",
       [](Stack& s) {
         // Button and image are both switched off, so neither is left to catch the pointer and the
         // tap goes on to the canvas below.
         s.top->SetEnabled(false);
         s.top->object().Get<UiImage>()->SetEnabled(false);
       },
       TapOf("second")},
      {"an image that is no raycast target", [](Stack& s) { s.top->object().Get<UiImage>()->raycastTarget = false; },
       TapOf("top")},
      {"a button that is not interactable", [](Stack& s) { s.top->interactable = false; }, {}},
      {"a raycast image in front",
       [this](Stack& s) { Place(*s.panel, "Cover", {0, 0, 1280, 720}).Add<UiImage>(); }, {}},
      {"a blocked image in front",
       [this](Stack& s) {
         // The cover is a later sibling of "Top" and so lies in front of it. Its own fade is not
         // interactable, which lets the tap pass through, where the plain cover of the case before
         // swallows it.
         SceneObject& cover = Place(*s.panel, "Cover", {0, 0, 1280, 720});
         cover.Add<UiImage>();
         cover.Add<UiFade>().interactable = false;
       },
       TapOf("top")},
      {"a lower sort order", [](Stack& s) { s.high->Get<Canvas>()->sortOrder = -1; }, TapOf("second")},
  };
  for (const Case& c : cases) {
    // The stack is rebuilt for every case because the changes are made to the live objects and
    // would otherwise add up.
    Stack stack = BuildStack();
    c.change(stack);
    Tap(kAllThree);
    EXPECT_EQ(journal, c.expected) << c.what;
    Remove(stack);
  }
}

TEST_F(PointerTest, AHeldButtonIsPressedUntilReleasedAndClicksOnlyWhenReleasedOverIt) {
  SceneObject& canvas = MakeCanvas("Canvas");
  UiButton& left = MakeButton(canvas, "Left", {0, 600, 200, 120});
  UiButton& right = MakeButton(canvas, "Right", {1080, 600, 200, 120});
  Watch(left, "left");
  Watch(right, "right");

  // The middle of "Left", which spans 0 to 200 across and 600 to 720 down.
  PressAt({100, 660});
  EXPECT_EQ(journal, (Journal{"left:press"}));
  EXPECT_EQ(left.currentTint(), left.pressedTint);
  Frames(30);  // held: nothing more
  // Still inside "Left", so moving while held neither releases the button nor presses it again.
  MoveTo({110, 650});
  EXPECT_EQ(journal, (Journal{"left:press"}));
  ReleaseAt({110, 650});
  EXPECT_EQ(journal, (Journal{"left:press", "left:release", "left:click"}));
  // The pointer is still over the button after the release, so the tint goes back to hover and not
  // to normal.
  EXPECT_EQ(left.currentTint(), left.hoverTint);

  journal.clear();
  PressAt({100, 660});
  ReleaseAt({1180, 660});  // dragged off onto the other button
  EXPECT_EQ(journal, (Journal{"left:press", "left:release"}));
  EXPECT_EQ(left.currentTint(), left.normalTint);
  // "Right" shows hover because the pointer now rests on it, yet it journals nothing: a release
  // without a press of its own is no click.
  EXPECT_EQ(right.currentTint(), right.hoverTint);
}

TEST_F(PointerTest, APressAndReleaseWithinOneFrameStillClicks) {
  UiButton& button = MakeButton(MakeCanvas("Canvas"), "Ok", {0, 0, 100, 100});
  Watch(button, "ok");
  // The input is driven directly because PressAt and ReleaseAt each run a frame; here the move,
  // the press and the release all wait for the same one.
  GetInput().MovePointer({50, 50});
  GetInput().PressPointer();
  GetInput().ReleasePointer();
  Frames(1);
  EXPECT_EQ(journal, TapOf("ok"));
}

TEST_F(PointerTest, AButtonHiddenWhileHeldIsReleasedWithoutAClick) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& controls = Place(canvas, "Controls", {0, 0, 1280, 720});
  UiButton& left = MakeButton(controls, "Left", {0, 0, 200, 200});
  Watch(left, "left");
  PressAt({100, 100});
  // The parent is switched off, not the button, so the release has to follow from the button being
  // inactive through its parent.
  controls.SetActive(false);  // the steering mode switched mid-press
  Frames(1);
  EXPECT_EQ(journal, (Journal{"left:press", "left:release"}));
  // The hold ended when the button was hidden, so letting go of the pointer later must not add a
  // second release.
  ReleaseAt({100, 100});
  EXPECT_EQ(journal, (Journal{"left:press", "left:release"}));
}

TEST_F(PointerTest, ClickObjectTapsThroughThePointerPathOrClicksACoveredButtonDirectly) {
  SceneObject& canvas = MakeCanvas("Canvas");
  UiButton& play = MakeButton(canvas, "Play", {100, 100, 200, 80});
  SceneObject& label = world().Create("Label", &play.object());  // takes the button's rectangle
  UiButton& covered = MakeButton(canvas, "Covered", {500, 100, 200, 80});
  // Spans 450 to 750 by 50 to 250, all of "Covered" but nothing of "Play", which ends at 300.
  Place(canvas, "Cover", {450, 50, 300, 200}).Add<UiImage>();
  SceneObject& blockedPanel = Place(canvas, "Blocked", {0, 400, 400, 300});
  blockedPanel.Add<UiFade>().interactable = false;
  UiButton& blocked = MakeButton(blockedPanel, "Button", {0, 0, 100, 100});
  SceneObject& picture = Place(canvas, "Picture", {900, 100, 100, 100});
  picture.Add<UiImage>();
  Watch(play, "play");
  Watch(covered, "covered");
  Watch(blocked, "blocked");
  Frames(1);

  EXPECT_TRUE(ui.ClickObject(play.object()));
  EXPECT_EQ(journal, TapOf("play"));
  journal.clear();
  // The label has no button of its own; the click goes to the button on its parent.
  EXPECT_TRUE(ui.ClickObject(label));
  EXPECT_EQ(journal, TapOf("play"));
  journal.clear();
  EXPECT_TRUE(ui.ClickObject(covered.object()));
  // A click alone, without press and release, shows that the button was clicked directly: a tap at
  // its place would have landed on the cover.
  EXPECT_EQ(journal, (Journal{"covered:click"}));
  journal.clear();
  // Being covered does not prevent a direct click, but a fade that is not interactable does.
  EXPECT_FALSE(ui.ClickObject(blocked.object()));
  // The picture has an image, but there is no button on it or above it to click.
  EXPECT_FALSE(ui.ClickObject(picture));
  play.object().SetActive(false);
  EXPECT_FALSE(ui.ClickObject(play.object()));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log_.Contains("cannot click Canvas/Play: it is not active"));
}

TEST_F(PointerTest, ClickObjectRunsTheButtonsSceneBindings) {
  // A binding as scene data sets it: the button clicks another button through its operation by name.
  SceneObject& canvas = MakeCanvas("Canvas");
  UiButton& close = MakeButton(canvas, "Close", {0, 0, 100, 100});
  // The target has no canvas and no rectangle, so no pointer can reach it; its click can only come
  // through the binding.
  SceneObject& target = world().Create("Target");
  UiButton& targetButton = target.Add<UiButton>();
  Watch(targetButton, "target");
  UiCall call;
  call.target = target;
  call.op = "Click";
  close.onClick.push_back(call);
  EXPECT_TRUE(ui.ClickObject(close.object()));
  // "Close" is not watched, so its own press, release and click are absent here.
  EXPECT_EQ(journal, (Journal{"target:click"}));
}

}  // namespace
}  // namespace platform::ui::testing
