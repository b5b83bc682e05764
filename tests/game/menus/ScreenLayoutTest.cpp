// The screens a player meets, laid out at five window shapes (desktop, phone landscape and portrait,
// tablet landscape and portrait): every widget on screen, no two controls on top of each other and
// every control at least 9 mm across at the shape's pixel density.
#include "support/ShippedGameTest.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTree.h"
#include "game/vehicles/Car.h"

#include <sstream>

namespace {

using platform::ui::PixelRect;

struct Shape {
  const char* name;
  float width, height, dpi;
};
constexpr Shape kShapes[] = {
    {"desktop 1280x720", 1280, 720, 96},   {"phone 2340x1080", 2340, 1080, 403},
    {"phone 1080x2340", 1080, 2340, 403},  {"tablet 2048x1536", 2048, 1536, 264},
    {"tablet 1536x2048", 1536, 2048, 264},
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

class ScreenLayoutTest : public velkaro_test::ShippedGameTest {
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

  // Checks the screen on show at every shape; `screen` names it in the failures.
  void ExpectLaidOut(const std::string& screen) {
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
        EXPECT_GE(std::min(r.width, r.height), minimum) << "smaller than 9 mm: " << Describe(w);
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

TEST_F(ScreenLayoutTest, MenuBoardsConsentAndPrivacyOptionsFitEveryShape) {
  Launch("StartMenu");
  Seconds(2);  // the intro moves the groups into place
  ExpectLaidOut("main menu");
  ASSERT_TRUE(Tap("CanvasMenu/Center/Boards"));
  Seconds(1);
  ExpectLaidOut("boards");
  Launch("Launch");
  Seconds(1);
  ExpectLaidOut("consent dialog");
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Options"));
  Seconds(1);
  ExpectLaidOut("privacy options");
}

TEST_F(ScreenLayoutTest, ShopRunPauseAndGameOverFitEveryShape) {
  Launch("GamePlay");
  Seconds(1);
  ExpectLaidOut("shop");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(2);
  ExpectLaidOut("run");
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(30);
  ExpectLaidOut("pause");
  ASSERT_TRUE(Tap("CanvasPause/Base/Resume"));
  Seconds(1);
  Velkaro::Car* car = world().FindByTag("Player")->Get<Velkaro::Car>();
  car->ChangeHealth(-car->health);
  const platform::SceneObject* gameOver = world().FindPath("CanvasGameOver");
  ASSERT_NE(gameOver, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gameOver->activeInHierarchy(); }, "the game-over screen"));
  Seconds(1);
  ExpectLaidOut("game over");
}

TEST_F(ScreenLayoutTest, AdDemoAndTouchTestFitEveryShape) {
  for (const char* scene : {"AdDemo", "TouchTest"}) {
    Launch(scene);
    Seconds(1);
    ExpectLaidOut(scene);
  }
}

}  // namespace
