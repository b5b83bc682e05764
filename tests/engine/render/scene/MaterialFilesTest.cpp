// Material files: every key read, every mistake named with file and line, every shipped material good.
#include "support/EngineTest.h"

#include "engine/core/AssetRef.h"
#include "engine/render/scene/MaterialFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using namespace platform::render;

namespace {

// Loads materials by name from a folder and compares either the finished material or the error
// text with what the file should give. LoadMaterialFile hands back an empty reference on failure
// and explains itself through the string passed in, so most checks look at that pair. One test
// goes through the installed loader and AssetRef instead, where the explanation reaches the log.
TEST(MaterialFiles, EveryKeyReachesTheMaterial) {
  std::string error;
  MaterialRef m = LoadMaterialFile(VELKARO_TEST_FIXTURES, "Everything", error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->Name(), "Everything");
  EXPECT_EQ(m->GetColor(kColorProperty), render::Color(0.2f, 0.4f, 0.6f, 0.5f));
  // Emission takes three numbers in the file, so the alpha of 1 is filled in by the loader.
  EXPECT_EQ(m->GetColor(kEmissionProperty), render::Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m->GetTextureTiling(kMainTextureProperty), glm::vec2(20, 10));
  EXPECT_EQ(m->GetTextureOffset(kMainTextureProperty), glm::vec2(0.25f, 0.5f));
  ASSERT_TRUE(m->GetTexture(kMainTextureProperty));
  EXPECT_EQ(m->GetTexture(kMainTextureProperty)->Name(), "Grid");
  EXPECT_TRUE(m->Unlit());
  EXPECT_TRUE(m->Transparent());

  MaterialRef plain = LoadMaterialFile(VELKARO_TEST_FIXTURES, "Red", error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetColor(kEmissionProperty), render::Color(0, 0, 0, 1)) << "an absent key keeps the default";
  EXPECT_FALSE(plain->GetTexture(kMainTextureProperty));
  MaterialRef again = LoadMaterialFile(VELKARO_TEST_FIXTURES, "Everything", error);
  // Compares the texture handles, not their pixels: two loads of the material have to share one
  // texture object.
  EXPECT_EQ(again->GetTexture(kMainTextureProperty), m->GetTexture(kMainTextureProperty)) << "one grid for every material";
}

TEST(MaterialFiles, MistakesAreNamedWithFileLineAndTheFix) {
  struct Case {
    const char* name;
    // Matched as a substring, so the message may go on after it, as the list of known keys does
    // for UnknownKey.
    const char* expected;  // part of the error
  };
  const Case cases[] = {
      {"BadSyntax", "materials/BadSyntax.json:4 is not valid data"},
      {"ColorNotAList", "materials/ColorNotAList.json:2 `color` expects a list of 3 or 4 numbers, got \"red\""},
      {"ColorNotNumbers", "materials/ColorNotNumbers.json:2 `color` holds numbers only, got \"x\""},
      {"ShortEmission", "materials/ShortEmission.json:3 `emission` expects a list of 3 numbers"},
      {"UnknownKey", "materials/UnknownKey.json:2 unknown key `colour`; a material has color, emission"},
      {"FlagNotBool", "materials/FlagNotBool.json:3 `transparent` expects true or false"},
      {"MissingTexture", "materials/MissingTexture.json:2 `texture` \"no-such-picture\": cannot read textures/no-such-picture.png"},
      {"NotAnObject", "materials/NotAnObject.json:1 a material is an object"},
      {"Absent", "materials/Absent.json cannot be read"},
  };
  velkaro_test::LogCapture quiet;
  for (const Case& c : cases) {
    // Fresh for each case, so one file's message cannot satisfy the check of the next.
    std::string error;
    EXPECT_FALSE(LoadMaterialFile(VELKARO_TEST_FIXTURES, c.name, error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << " said: " << error;
  }
}

TEST(MaterialFiles, AReferenceThatCannotResolveIsReportedOnce) {
  velkaro_test::LogCapture log;
  InstallMaterialLoader(VELKARO_TEST_FIXTURES);
  AssetRef<Material> broken("UnknownKey");
  // Three lookups of the same broken reference, against the single log line expected below.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(broken.get());
  EXPECT_EQ(log.Count("material \"UnknownKey\": materials/UnknownKey.json:2"), 1);
  // One failed name leaves the loader working for others.
  EXPECT_EQ(AssetRef<Material>("Red")->GetColor(kColorProperty), render::Color(1, 0, 0, 1));
}

TEST(MaterialFiles, EveryShippedMaterialLoads) {
  const std::filesystem::path assets = VELKARO_ASSETS_DIR;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "materials")) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    // The loader takes a bare name and adds the folder and extension itself, hence the stem:
    // Red.json is asked for as "Red".
    EXPECT_TRUE(LoadMaterialFile(assets, entry.path().stem().string(), error)) << error;
    ++count;
  }
  // Without this count an empty folder would pass with nothing checked.
  EXPECT_GT(count, 0) << "the game ships its materials in assets/materials";
}

}  // namespace
