/*
 * Checks that texts placed in the world become one quad instance per glyph, batched by the
 * renderer. The tests add texts through the renderer's Texts(), render a frame, and read the draws
 * recorded by the headless backend or the renderer's own counters. The id from Add serves later
 * edits and goes stale with Remove.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/WorldTexts.h"

namespace platform::render {
namespace {

using testing::At;

class WorldTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    font = Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
    ASSERT_TRUE(font);
  }
  WorldText Text(std::string text) { return {.text = std::move(text), .font = font, .size = 2.0f, .color = {1, 1, 0, 1}}; }
  // Made anew for each test, so instance counts start from zero.
  testing::HeadlessRig rig;
  FontRef font;
};

TEST_F(WorldTextTest, AllTextOfOneFontIsOneDraw) {
  WorldTexts& texts = rig.renderer->Texts();
  texts.Add(Text("+100"), At({0, 1, 5}));
  texts.Add(Text("BOSS"), At({3, 1, 5}));
  rig.renderer->RenderFrame();
  ASSERT_EQ(rig.backend->Draws().size(), 1u);
  EXPECT_EQ(rig.backend->Draws()[0].mesh, "Quad");
  EXPECT_EQ(rig.backend->Draws()[0].instances.size(), 8u) << "one instance per glyph";
  EXPECT_EQ(rig.backend->Draws()[0].instances[0].tint, Color(1, 1, 0, 1));
}

TEST_F(WorldTextTest, GlyphsSitAroundTheAnchorReadingAlongPlusX) {
  WorldTexts& texts = rig.renderer->Texts();
  texts.Add(Text("AB"), At({10, 0, 0}));
  rig.renderer->RenderFrame();
  const auto& glyphs = rig.backend->Draws().at(0).instances;
  ASSERT_EQ(glyphs.size(), 2u);
  // Column 3 of a model matrix is its translation, here where the glyph's quad sits; column 1,
  // read below, is its up axis.
  const glm::vec3 a = glyphs[0].model[3], b = glyphs[1].model[3];
  EXPECT_LT(a.x, 10.0f);
  EXPECT_GT(b.x, 10.0f) << "centred on the origin, first glyph on the left";
  EXPECT_NEAR(a.y, 0.0f, 0.6f);
  EXPECT_GT(glyphs[0].model[1].y, 0.0f) << "glyph quads stand upright (+Y)";
  EXPECT_NE(glyphs[0].uvRect, glyphs[1].uvRect) << "each glyph shows its own atlas cell";
}

TEST_F(WorldTextTest, EditsTouchOnlyWhatChanged) {
  WorldTexts& texts = rig.renderer->Texts();
  const TextId score = texts.Add(Text("123"), At({0, 0, 0}));
  rig.renderer->RenderFrame();
  // Three glyphs are in place; the recolouring must not change this count.
  const size_t instances = rig.renderer->InstanceCount();

  WorldText recoloured = Text("123");
  recoloured.color = {1, 0, 0, 1};
  ASSERT_TRUE(texts.Set(score, recoloured));
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->InstanceCount(), instances) << "a colour change keeps the glyphs";
  // Exactly the three recoloured glyphs are sent again.
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 3 * sizeof(InstanceData));
  EXPECT_EQ(rig.backend->Draws()[0].instances[0].tint, Color(1, 0, 0, 1));

  // The text grows from three glyphs to five under the same id.
  ASSERT_TRUE(texts.Set(score, Text("12345")));
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.backend->Draws()[0].instances.size(), 5u);

  // Hiding stops the drawing but keeps the id valid, as the Remove below relies on.
  ASSERT_TRUE(texts.SetVisible(score, false));
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().batchDrawCalls, 0);

  ASSERT_TRUE(texts.Remove(score));
  // The instances are gone at once, without a frame in between.
  EXPECT_EQ(rig.renderer->InstanceCount(), 0u);
  EXPECT_FALSE(texts.SetTransform(score, At({1, 1, 1}))) << "stale id";
}

TEST_F(WorldTextTest, TextWithoutFontIsRejected) {
  testing::LevelLogCapture warnings;
  // A rejected text gets an id that tests as false.
  EXPECT_FALSE(rig.renderer->Texts().Add({.text = "lost"}, At({0, 0, 0})));
  EXPECT_EQ(warnings.lines.size(), 1u);
  EXPECT_EQ(rig.renderer->InstanceCount(), 0u);
}

}  // namespace
}  // namespace platform::render
