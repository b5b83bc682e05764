// Rectangles land where their anchors say, in a landscape and a portrait window and at double size.
#include "UiTestSupport.h"

#include "engine/ui/UiLayout.h"

namespace platform::ui::testing {
namespace {

// Anchors and positions count upwards from the bottom left, while the expected pixel rectangles
// count downwards from the top left. Most checks compute a rectangle straight from a window size
// without running a frame; one test runs frames to see that drawing uses the same layout. The last
// test covers the conversion between pixels and normalised positions by itself.
class LayoutTest : public UiTest {
protected:
  // Sets anchors, pivot, position and size delta of a new child of `parent`.
  UiRect& Anchored(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                   Vec2 size) {
    UiRect& rect = world().Create(name, &parent).Add<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
  }
};

TEST_F(LayoutTest, CornersAndBarsFollowTheWindow) {
  SceneObject& canvas = MakeCanvas("Canvas");
  // Anchored and pivoted at the top left, so a y of -20 moves it down to pixel 20.
  UiRect& topLeft = Anchored(canvas, "Pause", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50});
  // At 1280 x 720 its right edge is 1280 - 10 = 1270 and its left 1190; its bottom is 710 and its
  // top 670.
  UiRect& bottomRight = Anchored(canvas, "Toggle", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40});
  // Anchors that span the width make the size a difference: 1280 - 40 = 1240, and the centred
  // pivot leaves 20 on each side.
  UiRect& topBar = Anchored(canvas, "Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 60});
  // Takes the left half of its parent bar, not of the window: 1240 / 2 = 620.
  UiRect& inBar = Anchored(topBar.object(), "Full", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
  // Its centre is 100 above the window's, at 360 - 100 = 260, so its top is 260 - 40 = 220.
  UiRect& centred = Anchored(canvas, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 80});
  SceneObject& label = world().Create("Label", &topLeft.object());  // no rectangle of its own

  struct Case {
    Vec2 window;
    PixelRect topLeft, bottomRight, topBar, inBar, centred;
  };
  // At 720 x 1280 the canvas scale is still 1: width and height count half each, and they cancel.
  const Case cases[] = {
      {{1280, 720}, {20, 20, 100, 50}, {1190, 670, 80, 40}, {20, 0, 1240, 60}, {20, 0, 620, 60}, {490, 220, 300, 80}},
      {{720, 1280}, {20, 20, 100, 50}, {630, 1230, 80, 40}, {20, 0, 680, 60}, {20, 0, 340, 60}, {210, 500, 300, 80}},
      {{2560, 1440}, {40, 40, 200, 100}, {2380, 1340, 160, 80}, {40, 0, 2480, 120}, {40, 0, 1240, 120}, {980, 440, 600, 160}},
  };
  // The same rectangles serve every window: nothing from one size may linger in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.x << " x " << c.window.y);
    EXPECT_TRUE(SameRect(topLeft.ComputeRect(c.window), c.topLeft));
    EXPECT_TRUE(SameRect(bottomRight.ComputeRect(c.window), c.bottomRight));
    EXPECT_TRUE(SameRect(topBar.ComputeRect(c.window), c.topBar));
    EXPECT_TRUE(SameRect(inBar.ComputeRect(c.window), c.inBar));
    EXPECT_TRUE(SameRect(centred.ComputeRect(c.window), c.centred));
    EXPECT_TRUE(SameRect(RectOfObject(label, c.window), c.topLeft));
    EXPECT_TRUE(SameRect(RectOfObject(canvas, c.window), {0, 0, c.window.x, c.window.y}));
  }
}

TEST_F(LayoutTest, TheSystemDrawsAtTheWindowSizeItIsGiven) {
  SceneObject& canvas = MakeCanvas("Canvas");
  UiRect& corner = Anchored(canvas, "Corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40});
  corner.object().Add<UiImage>();
  for (Vec2 window : {Vec2{1280, 720}, Vec2{720, 1280}}) {
    ui.SetWindowSize(window);
    Frames(1);
    ASSERT_EQ(ui.lastDraws().size(), 1u);
    const auto& quad = std::get<render::ScreenQuad>(ui.lastDraws()[0]);
    // 90 is the 10-unit margin plus the width of 80, and 50 the margin plus the height of 40. Both
    // windows have scale 1, so the size stays the same.
    EXPECT_TRUE(SameRect(quad.rect, {window.x - 90, window.y - 50, 80, 40}));
  }
}

// For pixel 700, 350, x is (700 - 100) / 400 = 1.5 and y is (300 - 350) / 100 = -0.5, since y
// counts up from the bottom edge at 300. Positions outside the rectangle are not clamped, which
// lets them convert back.
TEST(NormalisedPosition, CountsFromTheBottomLeftAndInverts) {
  const PixelRect rect{100, 200, 400, 100};
  struct Case {
    Vec2 pixel, normalised;
  };
  const Case cases[] = {
      {{100, 300}, {0, 0}}, {{500, 200}, {1, 1}}, {{300, 250}, {0.5f, 0.5f}}, {{700, 350}, {1.5f, -0.5f}}, {{0, 200}, {-0.25f, 1}},
  };
  for (const Case& c : cases) {
    // Quarters and halves have exact float values, so both directions can be compared without a
    // tolerance.
    EXPECT_EQ(NormalisedIn(rect, c.pixel), c.normalised);
    EXPECT_EQ(PixelAt(rect, c.normalised), c.pixel);
  }
  // An empty rectangle has no size to divide by; every pixel counts as its middle.
  EXPECT_EQ(NormalisedIn({10, 10, 0, 0}, {50, 50}), Vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace platform::ui::testing
