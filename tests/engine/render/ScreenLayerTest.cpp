/*
 * Checks the 2D layer that turns quads and texts into one vertex list split into draws. Items are
 * added, Build makes the geometry and Clear ends the frame; a quad or glyph that is drawn takes
 * six vertices, which is where the counts come from. The text tests use a real font and compare
 * with its own measurements or with a second, fresh layer rather than with stored pictures. The
 * last test goes through a renderer, which draws the layer and empties it within RenderFrame.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/ScreenLayer.h"

namespace platform::render {
namespace {

TEST(ClipQuad, CutsRectAndUvTogether) {
  // Neither starting at 0 nor full width in u, so a cut that ignores the uv's own offset or scale
  // gives wrong numbers.
  const Rect uv{0.5f, 0.0f, 0.5f, 1.0f};
  struct Case {
    const char* what;
    Rect rect, clip;
    std::optional<std::pair<Rect, Rect>> expected;
  };
  // In "right half" the rect spans x 10 to 30 and the clip starts at 20, so half the width goes: u
  // starts at 0.5 + 0.5 * 0.5 = 0.75 and is 0.25 wide. "Top quarter" keeps 10 of 40 rows, so the
  // uv height falls from 1 to 0.25. A clip that merely touches the rect leaves no area and counts
  // as outside.
  const Case cases[] = {
      {"inside", {10, 10, 20, 20}, {0, 0, 100, 100}, std::pair{Rect{10, 10, 20, 20}, uv}},
      {"right half", {10, 10, 20, 20}, {20, 0, 100, 100}, std::pair{Rect{20, 10, 10, 20}, Rect{0.75f, 0, 0.25f, 1}}},
      {"top quarter", {0, 0, 20, 40}, {0, 0, 20, 10}, std::pair{Rect{0, 0, 20, 10}, Rect{0.5f, 0, 0.5f, 0.25f}}},
      {"outside", {10, 10, 20, 20}, {50, 50, 10, 10}, std::nullopt},
      {"touching edge", {10, 10, 20, 20}, {30, 10, 5, 5}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipQuad(c.rect, uv, c.clip), c.expected) << c.what;
}

TEST(ScreenLayer, SolidQuadsShareTheOpenDrawAndTexturesSplitDraws) {
  // Both textures hold the same pixels, so the draws must be split by texture object, not by
  // content.
  auto a = std::make_shared<const Texture>("a", Image::Filled(2, 2, 4, Color(1.0f)));
  auto b = std::make_shared<const Texture>("b", Image::Filled(2, 2, 4, Color(1.0f)));
  ScreenLayer layer;
  // This solid quad opens a draw with no texture; the next quad joins it and gives it texture a.
  layer.AddQuad({.rect = {0, 0, 10, 10}});
  layer.AddQuad({.rect = {0, 0, 10, 10}, .texture = a});
  layer.AddQuad({.rect = {0, 0, 10, 10}});
  layer.AddQuad({.rect = {0, 0, 10, 10}, .texture = a});
  layer.AddQuad({.rect = {0, 0, 10, 10}, .texture = b});
  layer.AddQuad({.rect = {0, 0, 10, 10}, .clip = Rect{50, 50, 5, 5}});  // clipped away
  const ScreenGeometry geometry = layer.Build();
  // The first four quads make one draw of 24 vertices, b opens the second at vertex 24, and the
  // clipped quad adds nothing: 30 vertices in all.
  ASSERT_EQ(geometry.draws.size(), 2u);
  EXPECT_EQ(geometry.draws[0].texture, a);
  EXPECT_EQ(geometry.draws[0].count, 4u * 6);
  EXPECT_EQ(geometry.draws[1].texture, b);
  EXPECT_EQ(geometry.draws[1].first, 4u * 6);
  EXPECT_EQ(geometry.vertices.size(), 5u * 6);
  // The fill kind is stored per vertex, which lets solid and textured quads share a draw. Vertex 6
  // is the first of the second quad.
  EXPECT_EQ(geometry.vertices[0].fill, float(ScreenFill::Solid));
  EXPECT_EQ(geometry.vertices[6].fill, float(ScreenFill::Texture));
}

class ScreenTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    font = Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
    // without checking it again.
    ASSERT_TRUE(font);
  }
  // Bounds of the text's glyph quads.
  static Rect Bounds(const ScreenGeometry& geometry) {
    // Needs at least one vertex; with none the width and height come out negative.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const ScreenVertex& v : geometry.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  FontRef font;
};

TEST_F(ScreenTextTest, TextAlignsWithinItsBox) {
  const Rect box{100, 50, 400, 200};
  struct Case {
    TextAlign align;
    glm::vec2 anchorInBox;  // 0..1 in each direction
  };
  const Case cases[] = {
      {{HAlign::Left, VAlign::Top}, {0, 0}},
      {{HAlign::Center, VAlign::Middle}, {0.5f, 0.5f}},
      {{HAlign::Right, VAlign::Bottom}, {1, 1}},
  };
  for (const Case& c : cases) {
    ScreenLayer layer;
    layer.AddText({.text = "42", .font = font, .size = 40, .color = {1, 1, 0, 1}, .box = box, .align = c.align});
    const ScreenGeometry geometry = layer.Build();
    ASSERT_EQ(geometry.draws.size(), 1u);
    EXPECT_EQ(geometry.draws[0].texture, font->Atlas());
    EXPECT_EQ(geometry.vertices[0].fill, float(ScreenFill::DistanceField));
    const Rect bounds = Bounds(geometry);
    const glm::vec2 center{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    const glm::vec2 size = font->Measure("42", 40);
    // The centre is the box's start plus half the text plus the anchor's share of the free space.
    // For the middle case x is 100 + w / 2 + (400 - w) / 2 = 300, whatever the text's width w.
    const glm::vec2 expected{box.x + size.x / 2 + (box.width - size.x) * c.anchorInBox.x,
                             box.y + size.y / 2 + (box.height - size.y) * c.anchorInBox.y};
    EXPECT_NEAR(center.x, expected.x, 4.0f);
    EXPECT_NEAR(center.y, expected.y, 8.0f) << "digits sit above the descender line";
  }
}

TEST_F(ScreenTextTest, ClipAndMissingFont) {
  ScreenLayer layer;
  layer.AddText({.text = "ABCDEFGH", .font = font, .size = 20, .box = {0, 0, 300, 20}, .clip = Rect{0, 0, 30, 20}});
  const ScreenGeometry clipped = layer.Build();
  EXPECT_LE(Bounds(clipped).Right(), 30.0f);
  EXPECT_LT(clipped.vertices.size(), 8u * 6) << "glyphs past the clip are dropped";

  testing::LevelLogCapture warnings;
  // A text without a font is not kept at all, so the layer must still count as empty.
  ScreenLayer empty;
  empty.AddText({.text = "no font", .box = {0, 0, 10, 10}});
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(warnings.lines.size(), 1u);
}

// Texts of one font that each bring new glyphs still share one draw with the atlas that holds them all.
TEST_F(ScreenTextTest, NewGlyphsOfAFrameShareOneAtlas) {
  const FontRef fresh = Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
  ASSERT_TRUE(fresh);
  ScreenLayer layer;
  // Five Latin, four Cyrillic and four Greek letters make the 13 glyph quads counted below.
  for (const char* text : {"SCORE", "\u0421\u0427\u0401\u0422", "\u03a3\u039a\u039f\u03a1"})
    layer.AddText({.text = text, .font = fresh, .size = 30, .box = {0, 0, 300, 40}});
  const ScreenGeometry geometry = layer.Build();
  ASSERT_EQ(geometry.draws.size(), 1u);
  // The atlas is asked for after Build, so the draw must carry the one that stands once all three
  // texts are in.
  EXPECT_EQ(geometry.draws[0].texture, fresh->Atlas());
  EXPECT_EQ(geometry.vertices.size(), 13u * 6);
}

// A layer keeps the layouts of the texts it showed last frame: each frame must still draw what a layer
// that never saw the earlier frames draws.
TEST_F(ScreenTextTest, KeptLayoutsDrawLikeFreshOnes) {
  const FontRef bold = Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf");
  ASSERT_TRUE(bold);
  const ScreenText base{.text = "Policy 42\nok", .font = font, .size = 20, .box = {0, 0, 300, 40}};
  // Copies the base text and changes one property, so a layout wrongly reused after that change
  // shows by itself.
  auto with = [&](auto change) {
    ScreenText text = base;
    change(text);
    return std::vector<ScreenText>{text};
  };
  // Each change follows a frame of the base text, whose layout is then kept.
  const std::vector<std::vector<ScreenText>> frames = {
      {base},
      {base},
      with([](ScreenText& t) { t.box.x = 50; }),
      {base},
      with([](ScreenText& t) { t.text = "Policy 4\nok"; }),
      {base},
      with([](ScreenText& t) { t.size = 30; }),
      {base},
      with([](ScreenText& t) { t.align.horizontal = HAlign::Right; }),
      {base},
      with([&](ScreenText& t) { t.font = bold; }),
      {base, base},
      {},
      {base},
  };
  // Lives through all frames and so can reuse layouts, while `fresh` is new each time and has none
  // to reuse. The list also covers the same text twice in a frame, and a frame with no text after
  // which the base returns.
  ScreenLayer kept;
  for (size_t frame = 0; frame < frames.size(); ++frame) {
    SCOPED_TRACE(frame);
    ScreenLayer fresh;
    for (const ScreenText& text : frames[frame]) {
      kept.AddText(text);
      fresh.AddText(text);
    }
    const ScreenGeometry drawn = kept.Build(), expected = fresh.Build();
    // Comes after Build and before the next frame's texts; otherwise the earlier frames' quads
    // would pile up.
    kept.Clear();
    // Must be fatal, since the loop indexes both lists by one counter.
    ASSERT_EQ(drawn.vertices.size(), expected.vertices.size());
    for (size_t i = 0; i < drawn.vertices.size(); ++i) {
      // Compared exactly: a kept layout moved to another box must give the same floats as a new
      // one.
      ASSERT_EQ(drawn.vertices[i].position, expected.vertices[i].position) << "vertex " << i;
      ASSERT_EQ(drawn.vertices[i].uv, expected.vertices[i].uv) << "vertex " << i;
    }
  }
}

TEST_F(ScreenTextTest, RendererDrawsTheLayerAfterTheSceneAndForgetsIt) {
  testing::HeadlessRig rig;
  rig.renderer->Screen().AddQuad({.rect = {0, 0, 100, 20}, .color = {0, 0, 0, 0.5f}});
  rig.renderer->Screen().AddText({.text = "42", .font = font, .size = 20, .box = {0, 0, 100, 20}});
  rig.renderer->RenderFrame();
  // The solid background joins the text's draw, so one call covers the quad and two glyphs, 18
  // vertices.
  EXPECT_EQ(rig.renderer->LastFrame().screenDrawCalls, 1);
  EXPECT_EQ(rig.backend->Screen().vertices.size(), 3u * 6);
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().screenDrawCalls, 0) << "the layer is immediate";
}

}  // namespace
}  // namespace platform::render
