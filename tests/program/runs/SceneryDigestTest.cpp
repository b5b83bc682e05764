// Scenery is decoration only: the same seeded run, with the scenery and with it taken out of the
// scene, ends with the same summary and the same world digest.
#include "support/ScratchTest.h"

#include <regex>

using velkaro_test::ProgramRun;
using velkaro_test::ScratchTest;

namespace {

// Plays the program twice on one seed, once with the shipped assets and once with a copy whose
// scenery count is cut to zero, and compares the lines both runs print. The copy lives in the
// test's own directory, so the shipped scene is never edited.
class SceneryDigestTest : public ScratchTest {};

TEST_F(SceneryDigestTest, ASeededRunIsTheSameWithoutTheScenery) {
  const std::filesystem::path bare = Path("assets");
  std::filesystem::copy(VELKARO_ASSETS_DIR, bare, std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = bare / "scenes" / "GamePlay.json";
  std::string text = platform::ReadTextFile(scene).value_or("");
  // The lazy middle part stops at the first count after the Scenery type, and the group keeps all
  // but the digits.
  const std::regex count("(\"type\": \"Scenery\"[\\s\\S]*?\"count\": )[0-9]+");
  ASSERT_TRUE(std::regex_search(text, count)) << "the shipped run has scenery";
  // $01 is group 1 and the last 0 is literal text: "count": 25 becomes "count": 0.
  text = std::regex_replace(text, count, "$010");
  std::ofstream(scene) << text;

  const std::vector<std::string> run = {"--headless", "--autoplay", "--seconds", "20", "--seed", "11", "--record"};
  auto play = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = run;
    // This must come first: --record ends the shared arguments and takes this path as its value.
    args.push_back(Path(name + ".txt").string());
    args.insert(args.end(), {"--data-dir", Path(name + "-data").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    return velkaro_test::RunProgramFile(VELKARO_PROGRAM, args, dir_, name);
  };
  const ProgramRun with = play("with", {});
  const ProgramRun without = play("without", {"--assets", bare.string()});
  ASSERT_EQ(with.code, 0) << with.err;
  ASSERT_EQ(without.code, 0) << without.err;
  // Two missing digests would compare equal below.
  ASSERT_NE(with.Line("digest: "), "") << with.out;
  EXPECT_EQ(with.Line("run: "), without.Line("run: "));
  EXPECT_EQ(with.Line("digest: "), without.Line("digest: "));
}

}  // namespace
