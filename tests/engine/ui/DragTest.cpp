// A drag across a drag area reports normalised positions (beyond 0..1 outside it), the knob follows
// the pointer with the whole knob kept inside the area, and the end of a drag puts the knob back.
#include "UiTestSupport.h"

#include <cstdio>

namespace platform::ui::testing {
namespace {

// Each test drives one 400 x 100 unit pad, through pointer calls that take window pixels or
// through scripted drags that take normalised positions. The drag area's three events append lines
// to the shared journal, so comparing the journal checks which events came, how often and in what
// order. Tests turn a normalised position into pixels with `PointIn` and check the knob with
// `ExpectKnobAt`. A test that repeats a drag clears the journal first, as the fixture lives for
// the whole test.
class DragTest : public UiTest {
protected:
  DragTest() {
    SceneObject& canvas = MakeCanvas("Canvas");
    pad = &Place(canvas, "Pad", {100, 500, 400, 100});
    area = &pad->Add<UiDragArea>();
    pad->Add<UiImage>();
    SceneObject& knobObject = world().Create("Knob", pad);
    knob = &knobObject.Add<UiRect>();
    knob->sizeDelta = {40, 40};
    area->dragged = knob;
    area->beganDrag.Add([this] { journal.push_back("begin"); });
    area->endedDrag.Add([this] { journal.push_back("end"); });
    area->valueChanged.Add([this](Vec2 v) {
      char line[64];
      // Three decimals hide the rounding left by the trip from normalised position to pixels and
      // back, so the journal can be compared as exact text.
      std::snprintf(line, sizeof line, "value %.3f %.3f", v.x, v.y);
      journal.push_back(line);
    });
  }
  // Knob position in canvas units for a pointer at `normalised`: the pad is 400 x 100 units and the
  // 40-unit knob stays whole inside it.
  static Vec2 KnobAt(Vec2 normalised) {
    // The limits are half of what the knob leaves free: (400 - 40) / 2 = 180 and (100 - 40) / 2 =
    // 30. A pointer at x 0.25 gives -100, while x 0 gives -200 and is held at -180; y -1 gives
    // -150 and is held at -30.
    return {std::clamp((normalised.x - 0.5f) * 400, -180.0f, 180.0f),
            std::clamp((normalised.y - 0.5f) * 100, -30.0f, 30.0f)};
  }
  // Compares in canvas units, so the same expectation holds at every window size.
  void ExpectKnobAt(Vec2 normalised) {
    const Vec2 expected = KnobAt(normalised);
    EXPECT_NEAR(knob->anchoredPosition.x, expected.x, 1e-3f) << "knob x at " << normalised.x;
    EXPECT_NEAR(knob->anchoredPosition.y, expected.y, 1e-3f) << "knob y at " << normalised.y;
  }

  SceneObject* pad;
  UiDragArea* area;
  UiRect* knob;
};

TEST_F(DragTest, ADragAcrossReportsWhereThePointerIsAndTheKnobFollowsInsideThePad) {
  // The second window doubles the canvas scale. Pixels change, but normalised values and knob
  // units do not, so both passes expect the same journal.
  for (Vec2 window : {Vec2{1280, 720}, Vec2{2560, 1440}}) {
    SCOPED_TRACE(::testing::Message() << window.x << " x " << window.y);
    ui.SetWindowSize(window);
    journal.clear();
    const Vec2 path[] = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {1, 0.5f}, {1.5f, 0.5f}, {0.5f, -1}};
    // The press alone begins the drag and reports its position: "value 0.000 0.500" follows
    // "begin" before any move.
    PressAt(ui.PointIn(*pad, path[0]));
    EXPECT_TRUE(area->dragging());
    ExpectKnobAt(path[0]);
    for (size_t i = 1; i < std::size(path); ++i) {
      MoveTo(ui.PointIn(*pad, path[i]));
      EXPECT_NEAR(area->value().x, path[i].x, 1e-5f);
      EXPECT_NEAR(area->value().y, path[i].y, 1e-5f);
      ExpectKnobAt(path[i]);
    }
    // At x 0.25 the knob is not clamped, so its centre must lie exactly under the pointer. In the
    // smaller window that is pixel 200, 550, with the 40-pixel knob's corner at 180, 530.
    MoveTo(ui.PointIn(*pad, {0.25f, 0.5f}));
    const PixelRect knobRect = knob->ComputeRect(window);
    EXPECT_TRUE(SameRect(knobRect, {ui.PointIn(*pad, {0.25f, 0.5f}).x - knobRect.width / 2,
                                    ui.PointIn(*pad, {0.25f, 0.5f}).y - knobRect.height / 2, knobRect.width,
                                    knobRect.height}));
    // Released where the last move ended, so the journal holds no further value between that move
    // and "end".
    ReleaseAt(ui.PointIn(*pad, {0.25f, 0.5f}));
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "value 0.000 0.500", "value 0.250 0.500", "value 0.500 0.750",
                                                 "value 1.000 0.500", "value 1.500 0.500", "value 0.500 -1.000",
                                                 "value 0.250 0.500", "end"}));
    EXPECT_FALSE(area->dragging());
    EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
  }
}

// Two thumbs and a resting palm: the pad follows the finger that began on it, a button beside it takes
// another finger's tap meanwhile, and neither a resting finger nor a second one on the pad takes it over.
TEST_F(DragTest, ThePadFollowsTheFingerThatBeganOnItWhileOtherFingersTapAndRest) {
  UiButton& button = MakeButton(*pad->parent(), "Pause", {1100, 20, 100, 100});
  Watch(button, "pause");
  constexpr int kPalm = 1, kThumb = 2, kOther = 3;
  // The palm lands first and clear of both the pad and the button, so the drag has to start from a
  // finger that is not the earliest one down.
  PressAt({700, 300}, kPalm);
  PressAt(ui.PointIn(*pad, {0.4f, 0.5f}), kThumb);
  MoveTo(ui.PointIn(*pad, {0.75f, 0.5f}), kThumb);
  EXPECT_NEAR(area->value().x, 0.75f, 1e-5f) << "a resting finger blocks no drag";

  // The middle of the pause button. Its press, release and click must come through while the thumb
  // holds the pad.
  PressAt({1150, 70}, kOther);
  ReleaseAt({1150, 70}, kOther);
  // A second finger on the pad itself, where a press would begin a drag if none were running.
  PressAt(ui.PointIn(*pad, {0.1f, 0.5f}), kOther);
  MoveTo(ui.PointIn(*pad, {0.2f, 0.5f}), kOther);
  MoveTo({720, 310}, kPalm);
  EXPECT_NEAR(area->value().x, 0.75f, 1e-5f) << "only the finger that began the drag moves it";
  ExpectKnobAt({0.75f, 0.5f});
  ReleaseAt(ui.PointIn(*pad, {0.2f, 0.5f}), kOther);
  EXPECT_TRUE(area->dragging()) << "another finger lifting does not end the drag";

  MoveTo(ui.PointIn(*pad, {0.25f, 0.5f}), kThumb);
  ReleaseAt(ui.PointIn(*pad, {0.25f, 0.5f}), kThumb);
  // Neither 0.100 nor 0.200 from the second finger appears, and there is one "begin" and one "end"
  // however many fingers came and went.
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "value 0.400 0.500", "value 0.750 0.500", "pause:press",
                                               "pause:release", "pause:click", "value 0.250 0.500", "end"}));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
}

// Only the reported x becomes 1 - x; the knob is still placed from the real pointer. A pointer at
// 0.9 reports 0.1, and one at 1.5, past the right edge, reports -0.5.
TEST_F(DragTest, ReadFromTheRightTheReportedXMirrorsWhileTheKnobStaysUnderThePointer) {
  area->rightToLeft = true;
  struct Case {
    Vec2 pointer;
    float reported;
  };
  // The middle is its own mirror image, so the press favours neither direction.
  PressAt(ui.PointIn(*pad, {0.5f, 0.5f}));
  for (Case c : {Case{{0.9f, 0.5f}, 0.1f}, Case{{0, 0.3f}, 1}, Case{{1, 0.5f}, 0}, Case{{1.5f, 0.5f}, -0.5f}}) {
    MoveTo(ui.PointIn(*pad, c.pointer));
    EXPECT_NEAR(area->value().x, c.reported, 1e-5f) << "pointer at " << c.pointer.x;
    EXPECT_NEAR(area->value().y, c.pointer.y, 1e-5f) << "y is not mirrored";
    ExpectKnobAt(c.pointer);
  }
  ReleaseAt(ui.PointIn(*pad, {1, 0.5f}));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0)) << "the knob springs back";
}

TEST_F(DragTest, APressOutsideThePadStartsNoDragAndMovingWithoutAPressReportsNothing) {
  // Level with the pad but 50 pixels left of its edge. The move then enters the pad with the
  // pointer held, which must not begin a drag, and the last move crosses it with nothing pressed.
  PressAt({50, 550});
  MoveTo({300, 550});
  ReleaseAt({300, 550});
  MoveTo({350, 550});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
}

TEST_F(DragTest, AScriptedDragReportsExactlyWhatItAsksAndEndsLikeAPointerDrag) {
  EXPECT_TRUE(ui.DragTo(*area, {0.8f, 0.5f}));
  EXPECT_TRUE(area->dragging());
  // Compared exactly, unlike the pointer tests, which allow for rounding.
  EXPECT_EQ(area->value(), Vec2(0.8f, 0.5f));
  ExpectKnobAt({0.8f, 0.5f});
  Frames(3);  // the drag holds across frames
  // A second call continues the running drag, so the journal has a single "begin".
  EXPECT_TRUE(ui.DragTo(*area, {-1, 0.5f}));
  EXPECT_EQ(area->value(), Vec2(-1, 0.5f));
  ExpectKnobAt({-1, 0.5f});
  EXPECT_TRUE(ui.EndDrag(*area));
  // With no drag left to end the call returns false and adds no second "end".
  EXPECT_FALSE(ui.EndDrag(*area));
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "value 0.800 0.500", "value -1.000 0.500", "end"}));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
}

TEST_F(DragTest, APadHiddenMidDragEndsTheDragAndResetsTheKnob) {
  struct Case {
    const char* what;
    std::function<void()> begin;
  };
  const Case cases[] = {
      {"pointer", [this] { PressAt(ui.PointIn(*pad, {0.9f, 0.5f})); }},
      {"script", [this] { ui.DragTo(*area, {0.9f, 0.5f}); }},
  };
  for (const Case& c : cases) {
    // The previous case left the pad hidden, so it is shown again and given a frame before the
    // next drag begins.
    pad->SetActive(true);
    Frames(1);
    journal.clear();
    c.begin();
    EXPECT_TRUE(area->dragging()) << c.what;
    pad->SetActive(false);
    Frames(1);
    EXPECT_FALSE(area->dragging()) << c.what;
    EXPECT_EQ(journal.back(), "end") << c.what;
    EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0)) << c.what;
    // Hiding the pad ended the drag but the pointer is still down in the first case; it is let go
    // so that the next case starts unpressed.
    GetInput().ReleasePointer();
    Frames(1);
    // A hidden pad refuses a scripted drag as well.
    EXPECT_FALSE(ui.DragTo(*area, {0.5f, 0.5f})) << c.what;
  }
}

}  // namespace
}  // namespace platform::ui::testing
