// What the screen shows, seen from outside the program: the input script's `dump FILE` and
// `--dump-every N FILE` append JSON lines with the scene, the clock, the widgets, the ads and the
// player's car, and the log's lines say in which frame they were written.
#include "support/ScratchTest.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using nlohmann::json;

class DumpProgramTest : public velkaro_test::ScratchTest {
protected:
  std::vector<json> Lines(const std::string& name) {
    std::vector<json> lines;
    std::istringstream in(Read(name));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // The widget at `path` in a dump line; null when it is not on show.
  static json Widget(const json& line, const std::string& path) {
    for (const json& canvas : line["canvases"]) {
      for (const json& widget : canvas["widgets"]) {
        if (widget["path"] == path) return widget;
      }
    }
    return nullptr;
  }
};

TEST_F(DumpProgramTest, DumpLinesReadBackTheShopLabelTheScoreAndTheTurningCar) {
  Write("s.txt",
        "3 dump " + Path("view.jsonl").string() + "\n5 click CanvasShop/Base/Select\n100 keydown Right\n130 dump " +
            Path("view.jsonl").string() + "\n");
  velkaro_test::ProgramRun run = velkaro_test::RunProgramFile(
      VELKARO_PROGRAM,
      {"--headless", "--scene", "GamePlay", "--frames", "140", "--input-script", Path("s.txt").string(), "--dump-every",
       "70", Path("every.jsonl").string(), "--data-dir", Path("data").string()},
      dir_, "run");
  ASSERT_EQ(run.code, 0) << run.err;

  std::vector<json> view = Lines("view.jsonl");
  ASSERT_EQ(view.size(), 2u) << Read("view.jsonl");
  const json& shop = view[0];
  EXPECT_EQ(shop["scene"], "GamePlay");
  EXPECT_EQ(shop["frame"], 3);
  EXPECT_EQ(shop["timeScale"], 1.0);
  EXPECT_NEAR(shop["gameTime"].get<double>(), 3.0 / 60, 1e-6);
  EXPECT_EQ(Widget(shop, "CanvasShop/Base/Select/Text")["text"], "PLAY!");
  EXPECT_EQ(Widget(shop, "CanvasShop/Base/Select")["button"], true);
  EXPECT_EQ(Widget(shop, "CanvasShop/Base/Select")["focused"], true);
  EXPECT_EQ(Widget(shop, "CanvasShop/Base/Name")["text"], "Sportster");
  EXPECT_GT(Widget(shop, "CanvasShop/Base/Stats/Speed")["fill"].get<double>(), 0);
  EXPECT_FALSE(shop.contains("player")) << "no run yet";
  EXPECT_TRUE(shop["ads"].is_array());

  const json& driving = view[1];
  EXPECT_EQ(driving["frame"], 130);
  EXPECT_TRUE(Widget(driving, "CanvasShop/Base/Select").is_null()) << "the shop is closed";
  EXPECT_GE(std::stoi(Widget(driving, "CanvasGame/ScoreText")["text"].get<std::string>()), 1);
  ASSERT_TRUE(driving.contains("player"));
  EXPECT_GT(driving["player"]["yaw"].get<double>(), 10) << "Right turned the car right";
  EXPECT_GT(driving["player"]["health"].get<double>(), 0);
  EXPECT_EQ(driving["player"]["position"].size(), 3u);
  EXPECT_EQ(driving["player"]["boosting"], false);

  std::vector<json> every = Lines("every.jsonl");
  ASSERT_EQ(every.size(), 2u);
  EXPECT_EQ(every[0]["frame"], 70);
  EXPECT_EQ(every[1]["frame"], 140);

  EXPECT_NE(run.out.find("[frame 5 t=0.08s] Gamestarted_1"), std::string::npos) << run.out;
}

TEST_F(DumpProgramTest, ADumpThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_directories(Path("folder"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a script's dump to a full disk", {"--input-script", Path("full.txt").string()}},
      {"a script's dump to a folder", {"--input-script", Path("folder.txt").string()}},
      {"--dump-every to a full disk", {"--dump-every", "2", "/dev/full"}},
  };
  Write("full.txt", "2 dump /dev/full\n");
  Write("folder.txt", "2 dump " + Path("folder").string() + "\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--frames", "4", "--data-dir", Path("data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    velkaro_test::ProgramRun run = velkaro_test::RunProgramFile(VELKARO_PROGRAM, args, dir_, "run");
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE((run.out + run.err).find("cannot write"), std::string::npos) << run.out << run.err;
  }
}

}  // namespace
