// What a small interface puts on the screen layer: quads and text runs with their rectangles, colours,
// fades, tints, fills and fonts, canvas by canvas.
#include "UiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui::testing {
namespace {

using render::ScreenQuad;
using render::ScreenText;

// Compares with a small tolerance, since drawn colours are the result of multiplying in tints and
// fades; `what` tells which item failed.
void ExpectColor(const render::Color& actual, render::Color expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " channel " << i;
}

// The window gives a canvas scale of 2, so rectangles and font sizes set in canvas units are
// expected back doubled, in window pixels. Tests build a tree, run a frame and read the resulting
// list through `Item`, by position and expected kind.
class DrawTest : public UiTest {
protected:
  DrawTest() { ui.SetWindowSize({2560, 1440}); }  // canvas scale 2

  UiImage& Image(SceneObject& parent, const char* name, PixelRect r, Color color = {}) {
    UiImage& image = Place(parent, name, r).Add<UiImage>();
    image.color = color;
    return image;
  }
  template <class T>
  const T& Item(size_t i) {
    // A fatal assertion cannot be used in a function that returns a value. For an index past the
    // end this check fails and `at` then throws, which ends the test.
    EXPECT_LT(i, ui.lastDraws().size());
    const T* item = std::get_if<T>(&ui.lastDraws().at(i));
    EXPECT_NE(item, nullptr) << "item " << i;
    return *item;
  }
};

TEST_F(DrawTest, ASmallInterfaceDrawsItsQuadsAndTextsInOrder) {
  SceneObject& overlay = MakeCanvas("Overlay", 1);  // made first, drawn last
  Image(overlay, "Badge", {0, 0, 10, 10});
  SceneObject& hud = MakeCanvas("Hud", 0);
  UiImage& panel = Image(hud, "Panel", {0, 0, 200, 100}, {1, 0, 0, 1});
  // The fade reaches the panel's child too: panel and label both come out with alpha 0.5, their
  // other channels unchanged.
  panel.object().Add<UiFade>().alpha = 0.5f;
  // Without a rectangle of its own the label takes the panel's, hence the 400 x 200 pixel text box
  // below.
  UiText& label = world().Create("Label", &panel.object()).Add<UiText>();
  label.text = "Hi";
  label.fontSize = 20;
  label.bold = true;
  label.alignment = "left top";
  label.color = {0, 1, 0, 1};
  UiButton& play = MakeButton(hud, "Play", {300, 0, 100, 50});
  play.normalTint = {0.5f, 0.5f, 0.5f, 1};
  play.object().Get<UiImage>()->sprite = AssetRef<Sprite>("circle");
  UiImage& health = Image(hud, "Health", {0, 200, 400, 20});
  health.type = "filled";
  // A quarter of 400 units is 100, or 200 pixels. The texture is cut to the same quarter rather
  // than squeezed into it.
  health.SetFillAmount(0.25f);
  UiImage& boost = Image(hud, "Boost", {500, 200, 20, 400});
  boost.type = "filled";
  boost.fillMethod = "vertical";
  // Vertical fills grow from the bottom. The full bar spans pixels 400 to 1200; three quarters of
  // its 800 are 600, so the quad starts at 600 and the texture at 0.25.
  boost.SetFillAmount(0.75f);
  Image(hud, "Hidden", {0, 0, 50, 50}).object().SetActive(false);
  Frames(1);

  // Panel, label, button, two bars and the badge; the inactive image adds nothing. The assertion
  // is fatal because the lines below index into the list.
  ASSERT_EQ(ui.lastDraws().size(), 6u);
  const ScreenQuad& panelQuad = Item<ScreenQuad>(0);
  EXPECT_TRUE(SameRect(panelQuad.rect, {0, 0, 400, 200}));
  ExpectColor(panelQuad.color, {1, 0, 0, 0.5f}, "panel");
  EXPECT_FALSE(panelQuad.texture);

  const ScreenText& text = Item<ScreenText>(1);
  EXPECT_EQ(text.text, "Hi");
  EXPECT_TRUE(SameRect(text.box, {0, 0, 400, 200}));
  EXPECT_FLOAT_EQ(text.size, 40);
  ExpectColor(text.color, {0, 1, 0, 0.5f}, "label");
  ASSERT_TRUE(text.font);
  EXPECT_NE(text.font->Name().find("Bold"), std::string::npos) << text.font->Name();
  EXPECT_EQ(text.align.horizontal, render::HAlign::Left);
  EXPECT_EQ(text.align.vertical, render::VAlign::Top);

  const ScreenQuad& playQuad = Item<ScreenQuad>(2);
  EXPECT_TRUE(SameRect(playQuad.rect, {600, 0, 200, 100}));
  ExpectColor(playQuad.color, {0.5f, 0.5f, 0.5f, 1}, "tinted button");
  ASSERT_TRUE(playQuad.texture);
  // The width belongs to the sprite's texture, not to the 200-pixel button it is stretched over.
  EXPECT_EQ(playQuad.texture->Pixels().width, 64);

  const ScreenQuad& healthQuad = Item<ScreenQuad>(3);
  EXPECT_TRUE(SameRect(healthQuad.rect, {0, 400, 200, 40}));
  EXPECT_EQ(healthQuad.uv, (render::Rect{0, 0, 0.25f, 1}));
  const ScreenQuad& boostQuad = Item<ScreenQuad>(4);
  EXPECT_TRUE(SameRect(boostQuad.rect, {1000, 600, 40, 600}));
  EXPECT_EQ(boostQuad.uv, (render::Rect{0, 0.25f, 1, 0.75f}));

  // The badge's canvas has the higher order, so it comes last although it was made first.
  EXPECT_TRUE(SameRect(Item<ScreenQuad>(5).rect, {0, 0, 20, 20}));

  // The screen layer got the same: five quads and the two glyphs of "Hi", the panel first.
  const render::ScreenGeometry& screen = capture.geometry;
  // Each quad and each glyph takes two triangles, six vertices, which makes 42.
  ASSERT_EQ(screen.vertices.size(), (5u + 2u) * 6);
  // Vertex 0 is a quad's top left corner and vertex 2 its bottom right, here of the panel.
  EXPECT_EQ(screen.vertices[0].position, glm::vec2(0, 0));
  EXPECT_EQ(screen.vertices[2].position, glm::vec2(400, 200));
  EXPECT_EQ(screen.vertices.back().fill, float(render::ScreenFill::Solid));

  // Copied before the next frame, since `playQuad` refers into the list of the last draws.
  const render::TextureRef circle = playQuad.texture;
  Frames(1);
  EXPECT_EQ(Item<ScreenQuad>(2).texture, circle) << "the sprite's texture is made once";
}

// The bar is 200 pixels wide when full. An amount of 1.7 is held at 1 and shows all 200, -0.3 and
// not-a-number count as 0, and 0.01 still shows 2 pixels.
TEST_F(DrawTest, FillAmountsAreClampedAndAnEmptyFillDrawsNothing) {
  UiImage& bar = Image(MakeCanvas("Hud"), "Bar", {0, 0, 100, 10});
  bar.type = "filled";
  struct Case {
    float amount;
    float shownWidth;  // window pixels; 0 = no quad
  };
  const Case cases[] = {{0.5f, 100},  {1.7f, 200}, {1, 200}, {-0.3f, 0}, {0, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0}, {0.01f, 2}};
  // One image serves all cases, so the last one also shows that a bar returns after being empty.
  for (const Case& c : cases) {
    bar.SetFillAmount(c.amount);
    // These two bounds also fail for a stored not-a-number, as every ordered comparison with it is
    // false.
    EXPECT_GE(bar.fillAmount(), 0.0f);
    EXPECT_LE(bar.fillAmount(), 1.0f);
    Frames(1);
    if (c.shownWidth == 0) {
      EXPECT_TRUE(ui.lastDraws().empty()) << c.amount;
      continue;
    }
    ASSERT_EQ(ui.lastDraws().size(), 1u) << c.amount;
    EXPECT_NEAR(Item<ScreenQuad>(0).rect.width, c.shownWidth, 1e-3f) << c.amount;
    EXPECT_NEAR(Item<ScreenQuad>(0).uv.width, c.shownWidth / 200, 1e-5f) << c.amount;
  }
}

// Five ways to stay unseen: a clear colour, a fade of 0, a disabled image, a text with no
// characters and a disabled canvas. Each would add an item to the list if it were drawn.
TEST_F(DrawTest, WhatIsNotShownIsNotDrawn) {
  SceneObject& hud = MakeCanvas("Hud");
  UiImage& shown = Image(hud, "Shown", {0, 0, 10, 10});
  Image(hud, "Clear", {0, 0, 10, 10}, {1, 1, 1, 0});
  UiImage& faded = Image(hud, "Faded", {0, 0, 10, 10});
  faded.object().Add<UiFade>().alpha = 0;
  UiImage& disabled = Image(hud, "Disabled", {0, 0, 10, 10});
  disabled.SetEnabled(false);
  world().Create("Empty", &hud).Add<UiText>();
  SceneObject& other = MakeCanvas("Other");
  Image(other, "OnDisabledCanvas", {0, 0, 10, 10});
  // Only the canvas component is switched off; its object and the image below it stay active.
  other.Get<Canvas>()->SetEnabled(false);
  Frames(1);
  ASSERT_EQ(ui.lastDraws().size(), 1u);
  EXPECT_TRUE(SameRect(Item<ScreenQuad>(0).rect, ui.RectOf(shown.object())));
}

TEST_F(DrawTest, BadStyleWordsAreLoggedOnceAndDrawnWithDefaults) {
  SceneObject& hud = MakeCanvas("Hud");
  UiImage& tiled = Image(hud, "Tiled", {0, 0, 10, 10});
  tiled.type = "tiled";
  UiText& text = world().Create("Title", &hud).Add<UiText>();
  text.text = "Go";
  text.alignment = "centre";
  // Three frames meet the same bad words, yet each may be logged only once.
  Frames(3);
  EXPECT_EQ(log_.Count("Hud/Tiled: UiImage type `tiled`"), 1);
  EXPECT_EQ(log_.Count("Hud/Title: UiText alignment `centre`"), 1);
  ASSERT_EQ(ui.lastDraws().size(), 2u);
  // An unknown type is drawn as a plain, whole quad.
  EXPECT_TRUE(SameRect(Item<ScreenQuad>(0).rect, {0, 0, 20, 20}));
  EXPECT_EQ(Item<ScreenText>(1).align.horizontal, render::HAlign::Center);
  EXPECT_EQ(Item<ScreenText>(1).align.vertical, render::VAlign::Middle);
}

TEST_F(DrawTest, WithoutARendererTheInterfaceDrawsOnlyWhereDrawOnIsCalled) {
  // A second system beside the fixture's, with no renderer. It never gets the fixture's window
  // size, so here one canvas unit is one pixel.
  UiSystem overlayOnly({nullptr, VELKARO_ASSETS_DIR});
  engine().AddSystem(&overlayOnly);
  Image(MakeCanvas("Hud"), "Badge", {10, 20, 30, 40});
  Frames(1);
  EXPECT_TRUE(overlayOnly.lastDraws().empty());
  render::ScreenLayer layer;
  // The same system that drew nothing during the frame fills the layer it is handed: one quad from
  // 10, 20 to 40, 60.
  overlayOnly.DrawOn(layer);
  const render::ScreenGeometry geometry = layer.Build();
  ASSERT_EQ(geometry.vertices.size(), 6u);
  EXPECT_EQ(geometry.vertices[0].position, glm::vec2(10, 20));
  EXPECT_EQ(geometry.vertices[2].position, glm::vec2(40, 60));
  // The engine was given a pointer to a local object, so it is taken out before that object is
  // destroyed.
  engine().RemoveSystem(&overlayOnly);
}

// The wrap is kept between frames: each change to what it depends on must still show.
TEST_F(DrawTest, WrappedTextFollowsItsTextSizeAndRectangle) {
  SceneObject& hud = MakeCanvas("Hud", 0);
  SceneObject& box = Place(hud, "Box", {0, 0, 300, 400});
  UiText& label = box.Add<UiText>();
  label.fontSize = 20;
  label.text = "one two three four five six seven eight";
  // Runs a frame so that a change takes effect, then returns a copy of the text, which later
  // frames cannot alter.
  auto shown = [&] {
    Frames(1);
    return Item<ScreenText>(0).text;
  };
  const std::string first = shown();
  EXPECT_NE(first.find('\n'), std::string::npos) << "wraps in a narrow box: " << first;
  // Nothing changed, so a wrap kept from the frame before must give the same lines.
  EXPECT_EQ(shown(), first);
  label.text = "one two";
  EXPECT_EQ(shown(), "one two");
  // Going back to the long text must bring its breaks back, not the short text kept in between.
  label.text = "one two three four five six seven eight";
  EXPECT_EQ(shown(), first);
  // Only the font size changes here: smaller letters fit more words on a line, so there are fewer
  // breaks.
  label.fontSize = 10;
  const std::string smaller = shown();
  EXPECT_LT(std::count(smaller.begin(), smaller.end(), '\n'), std::count(first.begin(), first.end(), '\n'));
  // Only the rectangle changes here, and the text itself stays as it was.
  box.Get<UiRect>()->sizeDelta.x = 2000;
  EXPECT_EQ(shown(), label.text) << "one line in a wide box";
}

// A missing word takes its default and extra spaces are ignored. One unknown word refuses the
// whole style, even beside a valid one as in "middle centre", and capitals count, so "Left" is
// refused.
TEST(TextAlignStyle, ReadsBothWordsInAnyOrderWithCentreAndMiddleByDefault) {
  using render::HAlign;
  using render::VAlign;
  struct Case {
    const char* style;
    std::optional<std::pair<HAlign, VAlign>> expected;
  };
  const Case cases[] = {
      {"center middle", std::pair{HAlign::Center, VAlign::Middle}},
      {"left top", std::pair{HAlign::Left, VAlign::Top}},
      {"bottom right", std::pair{HAlign::Right, VAlign::Bottom}},
      {"right", std::pair{HAlign::Right, VAlign::Middle}},
      {"  top  ", std::pair{HAlign::Center, VAlign::Top}},
      {"", std::pair{HAlign::Center, VAlign::Middle}},
      {"middle centre", std::nullopt},
      {"Left", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<render::TextAlign> align = ParseTextAlign(c.style);
    ASSERT_EQ(align.has_value(), c.expected.has_value()) << c.style;
    // A refused style has no alignment to look into.
    if (!align) continue;
    EXPECT_EQ(align->horizontal, c.expected->first) << c.style;
    EXPECT_EQ(align->vertical, c.expected->second) << c.style;
  }
}

}  // namespace
}  // namespace platform::ui::testing

namespace {

TEST(WrapTextTest, BreaksBetweenWordsToFitTheWidthAndKeepsOwnBreaks) {
  auto font = platform::render::Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
  ASSERT_TRUE(font);
  float size = 20;
  // One pixel more than the first three words need, so they fit without depending on rounding,
  // while "inside" no longer does.
  float width = font->Measure("policy text wraps", size).x + 1;
  std::string wrapped = platform::ui::WrapText("policy text wraps inside its panel\nkept", *font, size, width);
  EXPECT_EQ(wrapped, "policy text wraps\ninside its panel\nkept");
  // A single word wider than the limit is left whole and runs over.
  EXPECT_EQ(platform::ui::WrapText("unbreakablewordthatiswide", *font, size, 10), "unbreakablewordthatiswide");
}

}  // namespace
