// What the screen shows, seen from outside the program: the input script's `dump FILE` and
// `--dump-every N FILE` append JSON lines with the scene, the clock, the widgets, the ads and the
// player's car, and the log's lines say in which frame they were written. The run's camera keeps the
// car in sight at every screen shape, and a scripted drag moves the pad as a finger does.
#include "support/ScratchTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using nlohmann::json;

class DumpProgramTest : public velkaro_test::ScratchTest {
protected:
  std::vector<json> Lines(const std::string& name) { return LinesOf(Path(name)); }
  std::vector<json> LinesOf(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::istringstream in(platform::ReadTextFile(file).value_or(""));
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

struct Box {
  double x, y, width, height;
  static Box Of(const json& rect) { return {rect[0], rect[1], rect[2], rect[3]}; }
  double Overlap(const Box& o) const {
    const double across = std::min(x + width, o.x + o.width) - std::max(x, o.x);
    const double down = std::min(y + height, o.y + o.height) - std::max(y, o.y);
    return std::max(across, 0.0) * std::max(down, 0.0);
  }
};

// The bot plays the first seconds of a run at each of the five layout shapes; every dump shows the
// player's car inside the window, clear of the pad, in the upper middle of the room above it, and no
// chaser that is not touching it in front of much of it.
TEST_F(DumpProgramTest, TheCarStaysInSightAboveThePadAtEveryScreenShape) {
  const std::pair<int, int> shapes[] = {{1280, 720}, {2340, 1080}, {1080, 2340}, {2048, 1536}, {1170, 2532}};  // the last: 390x844 at density 3
  std::vector<platform::app::ChildJob> jobs;
  for (auto [width, height] : shapes) {
    const std::string shape = std::to_string(width) + "x" + std::to_string(height);
    jobs.push_back({{"--headless", "--autoplay", "--seconds", "25", "--seed", "7", "--window", shape, "--dump-every", "10",
                     Path(shape + ".jsonl").string(), "--data-dir", Path("data-" + shape).string()},
                    Path(shape + ".out"),
                    Path(shape + ".err")});
  }
  for (int code : platform::app::RunChildJobs(VELKARO_PROGRAM, jobs, 2, {})) ASSERT_EQ(code, 0);

  for (auto [width, height] : shapes) {
    const std::string shape = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(shape);
    int seen = 0;
    for (const json& line : LinesOf(Path(shape + ".jsonl"))) {
      if (!line.contains("player")) continue;
      const json& player = line["player"];
      SCOPED_TRACE("frame " + std::to_string(line["frame"].get<int>()));
      ASSERT_FALSE(player["rect"].is_null()) << "the car is in front of the camera";
      const Box car = Box::Of(player["rect"]);
      const Box pad = Box::Of(Widget(line, "CanvasGame/LeftRight/TouchPad")["rect"]);
      EXPECT_TRUE(car.x >= 0 && car.y >= 0 && car.x + car.width <= width && car.y + car.height <= height);
      EXPECT_EQ(car.Overlap(pad), 0) << "the pad covers the car";
      const double middleX = (car.x + car.width / 2) / width, middleY = (car.y + car.height / 2) / pad.y;
      EXPECT_GT(middleX, 0.4);
      EXPECT_LT(middleX, 0.6);
      EXPECT_GT(middleY, 0.25) << "the car's middle, as a share of the room above the pad";
      EXPECT_LT(middleY, 0.55) << "the car's middle, as a share of the room above the pad";
      for (const json& chaser : player["chasers"]) {
        const json& a = chaser["position"];
        const json& b = player["position"];
        const double apart = std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
        if (apart < 5) continue;  // a ram in progress
        EXPECT_LT(Box::Of(chaser["rect"]).Overlap(car), 0.5 * car.width * car.height) << apart << " m away";
      }
      ++seen;
    }
    EXPECT_GT(seen, 30) << "dumps of the run";
  }
}

// A scripted drag on the pad moves its knob under the finger and the pad turns solid; let go, the knob
// is back in the middle and the pad half see-through again.
TEST_F(DumpProgramTest, ADragMovesTheKnobAndOnlyATouchedPadIsSolid) {
  const std::string pad = "CanvasGame/LeftRight/TouchPad";
  const std::string dump = Path("pad.jsonl").string();
  Write("s.txt", "5 click CanvasShop/Base/Select\n100 dump " + dump + "\n101 drag " + pad + " 0.9 0.5\n101 dump " + dump +
                     "\n102 drag " + pad + " 0.2 0.5\n102 dump " + dump + "\n103 enddrag " + pad + "\n103 dump " + dump + "\n");
  velkaro_test::ProgramRun run = velkaro_test::RunProgramFile(
      VELKARO_PROGRAM,
      {"--headless", "--scene", "GamePlay", "--frames", "104", "--window", "1080x2340", "--input-script",
       Path("s.txt").string(), "--data-dir", Path("data").string()},
      dir_, "run");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<json> view = Lines("pad.jsonl");
  ASSERT_EQ(view.size(), 4u);
  struct Expected {
    double knobAt;  // the knob's middle across the pad, 0 left to 1 right
    double alpha;
  };
  const Expected expected[] = {{0.5, 0.5}, {0.9, 1}, {0.2, 1}, {0.5, 0.5}};
  for (size_t i = 0; i < view.size(); ++i) {
    SCOPED_TRACE("dump " + std::to_string(i));
    const Box area = Box::Of(Widget(view[i], pad)["rect"]);
    const json knob = Widget(view[i], pad + "/Knob");
    const Box k = Box::Of(knob["rect"]);
    EXPECT_NEAR((k.x + k.width / 2 - area.x) / area.width, expected[i].knobAt, 0.01);
    EXPECT_NEAR(knob.value("alpha", 1.0), expected[i].alpha, 1e-6);
  }
}

}  // namespace
