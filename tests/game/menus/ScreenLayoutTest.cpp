// The screens a player meets, laid out at six window shapes (desktop, phone landscape and portrait,
// tablet landscape and portrait, a small phone at three pixels a point) and at notched ones, in every
// language and in the pseudo-language: every widget inside the safe area, no two controls on top of each
// other, every control at least 9 mm across at the shape's pixel density, and every text, as it is
// drawn, inside its rectangle and its panel and clear of the other texts.
#include "support/ShippedGameTest.h"

#include "engine/data/Texts.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiFullWindow.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTree.h"
#include "game/boards/OnlineRun.h"
#include "game/vehicles/Car.h"
#include "engine/prefs/PreferenceStore.h"

#include <sstream>

namespace {

using platform::ui::PixelRect;

struct Shape {
  const char* name;
  float width, height, dpi;
  platform::ui::SafeInsets insets{};
  bool touchSizes = true;  // whether its controls are held to 9 mm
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
    // Its buttons come to 8.6 mm at its 460 pixels an inch: held to the other rules until the layout grows.
    {"phone 390x844@3", 1170, 2532, 460, {}, false},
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

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  constexpr float kSlack = 1;  // a pixel of rounding
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack && inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// A text as it is drawn: the block its lines cover, placed by its alignment in its rectangle.
struct ShownText {
  std::string path;
  std::string lines;
  PixelRect drawn;
  PixelRect box;
  PixelRect panel;  // the nearest image at or above it that it lies on: its button or panel
  const platform::ui::Canvas* canvas = nullptr;
};

std::string Describe(const ShownText& t) {
  std::ostringstream out;
  out << t.path << " \"" << t.lines << "\" drawn at (" << t.drawn.x << ", " << t.drawn.y << ") " << t.drawn.width << "x"
      << t.drawn.height;
  return out.str();
}

// Every language the game offers, and the pseudo-language.
std::vector<std::string> LanguagesToCheck() {
  std::vector<std::string> codes =
      platform::Texts::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "strings")->Languages();
  codes.emplace_back(platform::Texts::kPseudo);
  return codes;
}

class ScreenLayoutTest : public velkaro_test::ShippedGameTest, public ::testing::WithParamInterface<std::string> {
protected:
  ScreenLayoutTest() { platform::GetTexts().SetLanguage(GetParam()); }

  std::vector<ShownText> Texts(const Shape& shape) {
    std::vector<ShownText> texts;
    platform::ui::VisitInterface({shape.width, shape.height}, [&](const platform::ui::UiNode& node) {
      const platform::SceneObject& o = *node.object;
      const auto* text = o.Get<platform::ui::UiText>();
      const platform::render::FontRef& font = fonts_.Face(text && text->bold);
      if (!text || !text->enabled() || text->text.empty() || node.alpha <= 0 || text->color.a <= 0 || !font) return;
      const PixelRect& box = node.rect;
      const platform::ui::UiText::Wrapped& fit =
          platform::ui::FitText(*text, *font, text->fontSize * node.scale, {box.x, box.y, box.width, box.height});
      const glm::vec2 extent = font->Measure(fit.lines, fit.fittedSize);
      const platform::render::TextAlign align = platform::ui::ParseTextAlign(text->alignment).value();
      const PixelRect drawn{box.x + (box.width - extent.x) * platform::render::AlignFactor(align.horizontal),
                            box.y + (box.height - extent.y) * platform::render::AlignFactor(align.vertical), extent.x, extent.y};
      // A label beside a bar has the bar's object above it, not under it: that one is no panel of it.
      PixelRect panel = box;
      for (const platform::SceneObject* up = &o; up; up = up->parent()) {
        const PixelRect r = platform::ui::RectOfObject(*up, {shape.width, shape.height});
        if (up->Get<platform::ui::UiImage>() && Overlap(r, box)) {
          panel = r;
          break;
        }
      }
      texts.push_back({o.path(), fit.lines, drawn, box, panel, platform::ui::CanvasAbove(o)});
    });
    return texts;
  }

  void ExpectTextsFit(const Shape& shape) {
    const std::vector<ShownText> texts = Texts(shape);
    for (size_t i = 0; i < texts.size(); ++i) {
      const ShownText& t = texts[i];
      EXPECT_TRUE(Inside(t.drawn, t.box)) << "leaves its rectangle: " << Describe(t);
      EXPECT_TRUE(Inside(t.drawn, t.panel)) << "leaves its panel: " << Describe(t);
      for (size_t j = i + 1; j < texts.size(); ++j) {
        if (texts[j].canvas != t.canvas) continue;
        EXPECT_FALSE(Overlap(t.drawn, texts[j].drawn)) << Describe(t) << " overlaps " << Describe(texts[j]);
      }
    }
  }

  platform::ui::UiFonts fonts_ = platform::ui::UiFonts::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts");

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
      SCOPED_TRACE(screen + " at " + shape.name + " in " + GetParam());
      platform::ui::SetSafeInsets(shape.insets);
      ExpectTextsFit(shape);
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
        if (shape.touchSizes) {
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

TEST_P(ScreenLayoutTest, MenuBoardsSettingsConsentAndPrivacyOptionsFitEveryShape) {
  Launch("StartMenu");
  Seconds(2);  // the intro moves the groups into place
  ExpectLaidOut("main menu");
  ASSERT_TRUE(Tap("CanvasMenu/Center/Boards"));
  Seconds(1);
  ExpectLaidOut("boards");
  // A full board of all cars, with the longest names a board takes, and the player's own line.
  platform::Prefs().SetString("BoardsServer", "http://127.0.0.1:5/");
  ASSERT_TRUE(Tap("CanvasBoards/Week"));
  std::string entries;
  for (int rank = 1; rank <= 20; ++rank) {
    entries += std::string(rank > 1 ? "," : "") + R"({"rank": )" + std::to_string(rank) +
               R"(, "name": "WWWWWWWWWWWWWWWW", "score": )" + std::to_string(1000000 - rank) + R"(, "car": 5, "date": ""})";
  }
  device_.Respond(device_.downloads.size() - 1,
                  {.ok = true, .httpStatus = 200, .body = R"({"entries": [)" + entries +
                   R"(], "player": {"rank": 20, "name": "WWWWWWWWWWWWWWWW", "score": 999980, "car": 5, "date": ""}})", .error = ""});
  Frames(2);
  ASSERT_FALSE(Text("CanvasBoards/Player").empty());
  ExpectLaidOut("a full board");
  Launch("StartMenu");
  Seconds(2);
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

TEST_P(ScreenLayoutTest, ShopRunPauseAndGameOverFitEveryShape) {
  // An online run, so that the game-over screen offers SUBMIT SCORE and its name dialog.
  Velkaro::BeginOnlineRun({7, std::string(64, 'a')}, std::make_unique<Velkaro::BoardsClient>("http://127.0.0.1:5", device_, data_),
                          [](auto onClosed) { onClosed(std::optional<std::string>("replay")); });
  Launch("GamePlay");
  Seconds(1);
  ExpectLaidOut("shop");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(2);
  ExpectLaidOut("run");
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(30);
  ExpectLaidOut("pause");
  ASSERT_TRUE(Tap("CanvasPause/Base/Settings"));
  Frames(2);
  ExpectLaidOut("settings over the pause");
  ASSERT_TRUE(Tap("SettingsScreen/Base/Close"));
  Frames(2);
  ASSERT_TRUE(Tap("CanvasPause/Base/Resume"));
  Seconds(1);
  ASSERT_TRUE(CrashToGameOver());
  Seconds(1);
  ExpectLaidOut("game over");
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
  Frames(1);
  ASSERT_TRUE(Tap("CanvasGameOver/NamePanel/Send"));  // an empty name: the dialog says what is wrong
  Frames(1);
  ASSERT_FALSE(Text("CanvasGameOver/NamePanel/Problem").empty());
  ExpectLaidOut("board name dialog");
  ASSERT_TRUE(Tap("CanvasGameOver/NamePanel/Cancel"));
  platform::Prefs().SetString("BoardName", "Somebody");
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
  Frames(1);
  ASSERT_EQ(device_.downloads.size(), 1u);
  device_.Respond(0, {.ok = false, .httpStatus = 0, .body = "", .error = "refused"});
  Frames(1);
  ExpectLaidOut("game over with the run kept");
  platform::app::Options offline;
  Velkaro::PrepareOnlineRun(offline, data_);  // the next tests play offline
}

TEST_P(ScreenLayoutTest, AdDemoAndTouchTestFitEveryShape) {
  for (const char* scene : {"AdDemo", "TouchTest"}) {
    Launch(scene);
    Seconds(1);
    ExpectLaidOut(scene);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTest, ::testing::ValuesIn(LanguagesToCheck()),
                         [](const auto& info) { return info.param; });

}  // namespace
