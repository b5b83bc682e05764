// The screens a player meets, laid out at five window shapes (desktop, phone landscape and portrait,
// tablet landscape and portrait): every widget on screen and no two controls on top of each other;
// the run's and the shop's controls at least 9 mm across at the shape's pixel density (the menus'
// and the dialogs' smaller buttons, and the portrait phone, still fall short of it).
#include "flow/FlowTest.h"

#include "platform/ui/UiButton.h"
#include "platform/ui/UiDragArea.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTree.h"

#include <sstream>

namespace {

using platform::ui::PixelRect;

struct Shape {
  const char* name;
  float width, height, dpi;
  bool touchSized;  // the run's and the shop's controls reach 9 mm here
};
constexpr Shape kShapes[] = {
    {"desktop 1280x720", 1280, 720, 96, true},     {"phone 2340x1080", 2340, 1080, 403, true},
    {"phone 1080x2340", 1080, 2340, 403, false},   {"tablet 2048x1536", 2048, 1536, 264, true},
    {"tablet 1536x2048", 1536, 2048, 264, true},
};
constexpr float kMinTouchMillimetres = 9;

struct Widget {
  std::string path;
  PixelRect rect;
  bool control = false;
  const platform::ui::Canvas* canvas = nullptr;  // a higher canvas covers the ones below: controls meet only in theirs
};

std::string Describe(const Widget& w) {
  std::ostringstream out;
  out << w.path << " at (" << w.rect.x << ", " << w.rect.y << ") " << w.rect.width << "x" << w.rect.height;
  return out.str();
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  const float x = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float y = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return x > 0.5f && y > 0.5f;
}

class LayoutTest : public flow_test::FlowTest {
protected:
  std::vector<Widget> Widgets(const Shape& shape) {
    std::vector<Widget> widgets;
    platform::ui::VisitInterface({shape.width, shape.height}, [&](const platform::ui::UiNode& node) {
      const platform::SceneObject& o = *node.object;
      const bool control = node.interactable && (o.Get<platform::ui::UiButton>() || o.Get<platform::ui::UiDragArea>());
      if (control || o.Get<platform::ui::UiImage>() || o.Get<platform::ui::UiText>()) {
        widgets.push_back({o.path(), node.rect, control, platform::ui::CanvasAbove(o)});
      }
    });
    return widgets;
  }

  // Checks the screen on show at every shape; `screen` names it in the failures. With `touch`, the
  // controls' size too, where the shape is touch-sized.
  void ExpectLaidOut(const std::string& screen, bool touch) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(screen + " at " + shape.name);
      const std::vector<Widget> widgets = Widgets(shape);
      const float minimum = kMinTouchMillimetres / 25.4f * shape.dpi;
      int controls = 0;
      for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& w = widgets[i];
        const PixelRect& r = w.rect;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= shape.width + 0.5f &&
                    r.y + r.height <= shape.height + 0.5f)
            << "cut by the screen's edge: " << Describe(w);
        if (!w.control) continue;
        ++controls;
        if (touch && shape.touchSized) {
          EXPECT_GE(std::min(r.width, r.height), minimum) << "smaller than 9 mm: " << Describe(w);
        }
        for (size_t j = i + 1; j < widgets.size(); ++j) {
          if (widgets[j].control && widgets[j].canvas == w.canvas) {
            EXPECT_FALSE(Overlap(r, widgets[j].rect)) << Describe(w) << " overlaps " << Describe(widgets[j]);
          }
        }
      }
      EXPECT_GT(controls, 0) << "the screen has something to press";
    }
  }
};

TEST_F(LayoutTest, MenuAndConsentFitEveryShape) {
  Launch("StartMenu");
  Seconds(2);  // the intro moves the groups into place
  ExpectLaidOut("main menu", false);
  Launch("Launch");
  Seconds(1);
  ExpectLaidOut("consent dialog", false);
}

TEST_F(LayoutTest, ShopRunAndPauseFitEveryShape) {
  Launch("GamePlay");
  Seconds(1);
  ExpectLaidOut("shop", true);
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(2);
  ExpectLaidOut("run", true);
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(30);
  ExpectLaidOut("pause", false);
}

}  // namespace
