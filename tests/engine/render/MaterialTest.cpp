/*
 * Checks how a material stores colours and textures under property names: the values it starts
 * with, what a name nobody set reads as, and what a clone shares with its source. The tests write
 * through the setters and read back through the getters. Where warnings count, the log capture is
 * created before the reads, since it sees only lines logged while it lives.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Material.h"

namespace platform::render {
namespace {

TEST(Material, StartsWithTheShaderPropertiesAndKeepsWhatIsSet) {
  Material material("Body");
  EXPECT_EQ(material.GetColor(kColorProperty), Color(1.0f));
  EXPECT_EQ(material.GetColor(kEmissionProperty), Color(0, 0, 0, 1));
  EXPECT_EQ(material.GetTexture(kMainTextureProperty), nullptr);
  EXPECT_EQ(material.GetTextureOffset(kMainTextureProperty), glm::vec2(0.0f));
  EXPECT_EQ(material.GetTextureTiling(kMainTextureProperty), glm::vec2(1.0f));

  material.SetColor(kEmissionProperty, {1, 0, 0, 1});
  material.SetTextureOffset(kMainTextureProperty, {0.25f, -3.5f});
  // Setting a name that the material does not start with is enough to create it.
  material.SetColor("_RimColor", {0, 1, 0, 1});
  EXPECT_EQ(material.GetColor(kEmissionProperty), Color(1, 0, 0, 1));
  EXPECT_EQ(material.GetTextureOffset(kMainTextureProperty), glm::vec2(0.25f, -3.5f));
  EXPECT_EQ(material.GetColor("_RimColor"), Color(0, 1, 0, 1));
}

TEST(Material, UnknownPropertiesReadAsDefaultsAndWarnOnce) {
  testing::LevelLogCapture capture;
  Material material("Body");
  // An unknown colour is zero in alpha as well, unlike the emission default, whose alpha is 1.
  EXPECT_EQ(material.GetColor("_Tint"), Color(0.0f));
  EXPECT_EQ(material.GetColor("_Tint"), Color(0.0f));
  EXPECT_EQ(material.GetTextureOffset("_DetailTex"), glm::vec2(0.0f));
  // Three reads of two names: the second read of _Tint stays silent, so the first line is about
  // _Tint.
  ASSERT_EQ(capture.lines.size(), 2u) << "one line per unknown name, not per read";
  EXPECT_NE(capture.lines[0].find("Body"), std::string::npos);
  EXPECT_NE(capture.lines[0].find("_Tint"), std::string::npos);
}

TEST(Material, ClonesAreIndependent) {
  MaterialRef ground = Material::Make("Ground");
  ground->SetColor(kColorProperty, {0.5f, 0.5f, 0.5f, 1});
  ground->SetUnlit(true);
  MaterialRef copy = ground->Clone();
  EXPECT_NE(copy->Id(), ground->Id());
  EXPECT_EQ(copy->Name(), "Ground copy");
  EXPECT_EQ(copy->GetColor(kColorProperty), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(copy->Unlit());

  // Changes a property the source had set and one it left at its default; shared storage would
  // show in either.
  copy->SetColor(kColorProperty, {1, 0, 0, 1});
  copy->SetTextureOffset(kMainTextureProperty, {1, 1});
  EXPECT_EQ(ground->GetColor(kColorProperty), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(ground->GetTextureOffset(kMainTextureProperty), glm::vec2(0.0f));
}

}  // namespace
}  // namespace platform::render
