// The screens a player meets, laid out at the window shapes of a desktop, phones and tablets, with and
// without a notch: every widget inside the safe area, no two controls on top of each other and every
// control at least 9 mm across at the shape's pixel density.
#include "support/ShippedGameTest.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiFullWindow.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTree.h"
#include "game/vehicles/Car.h"

#include <sstream>

namespace {

using platform::ui::PixelRect;

struct Shape {
  const char* name;
  float width, height, dpi;
  platform::ui::SafeInsets insets{};
};
// The notched phones have 47 CSS px strips along the long sides (a notch one side, rounded corners the
// other), the notched pages a gesture bar too; three pixels per CSS pixel natively, two in the browser,
// which caps the drawable there (a 390x844 page).
constexpr Shape kShapes[] = {
    {"desktop 1280x720", 1280, 720, 96},
    {"phone 2340x1080", 2340, 1080, 403},
    {"phone 1080x2340", 1080, 2340, 403},
    {"tablet 2048x1536", 2048, 1536, 264},
    {"tablet 1536x2048", 1536, 2048, 264},
    {"notched phone 2340x1080", 2340, 1080, 403, {0, 141, 0, 141}},
    {"notched phone 1080x2340", 1080, 2340, 403, {141, 0, 102, 0}},
    {"notched page 1688x780", 1688, 780, 192, {0, 94, 42, 94}},
    {"notched page 780x1688", 780, 1688, 192, {94, 0, 68, 0}},
};
constexpr float kMinTouchMillimetres = 9;

struct Widget {
  std::string path;
  PixelRect rect;
  bool control = false;
  bool backdrop = false;  // fills the whole window, the notch's strips too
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
        widgets.push_back({o.path(), node.rect, control, !control && o.Get<platform::ui::UiFullWindow>(),
                           platform::ui::CanvasAbove(o)});
      }
    });
    return widgets;
  }

  // Checks the screen on show at every shape; `screen` names it in the failures.
  void ExpectLaidOut(const std::string& screen) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(screen + " at " + shape.name);
      platform::ui::SetSafeInsets(shape.insets);
      const std::vector<Widget> widgets = Widgets(shape);
      platform::ui::SetSafeInsets({});
      const platform::ui::SafeInsets none{};
      const float minimum = kMinTouchMillimetres / 25.4f * shape.dpi;
      int controls = 0;
      for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& w = widgets[i];
        const PixelRect& r = w.rect;
        const platform::ui::SafeInsets& in = w.backdrop ? none : shape.insets;
        EXPECT_TRUE(r.x >= in.left - 0.5f && r.y >= in.top - 0.5f && r.x + r.width <= shape.width - in.right + 0.5f &&
                    r.y + r.height <= shape.height - in.bottom + 0.5f)
            << "outside the safe area: " << Describe(w);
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

TEST_F(ScreenLayoutTest, MenuSettingsConsentAndPrivacyOptionsFitEveryShape) {
  Launch("StartMenu");
  Seconds(2);  // the intro moves the groups into place
  ExpectLaidOut("main menu");
  ASSERT_TRUE(Tap("CanvasMenu/Settings"));
  Frames(2);
  ExpectLaidOut("settings");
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
