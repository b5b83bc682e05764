// The program's --record and --replay on the real game: a recorded run replays to the same summary and
// world digest from a fresh data folder, an edited recording says that it diverged, and a file from
// another format is refused before anything runs.
#include "support/ScratchTest.h"

using velkaro_test::ProgramRun;
using velkaro_test::ScratchTest;

namespace {

class ReplayProgramTest : public ScratchTest {
protected:
  ProgramRun Run(const std::vector<std::string>& args, const std::string& name) {
    return velkaro_test::RunProgramFile(VELKARO_PROGRAM, args, dir_, name);
  }
  ProgramRun Replay(const std::string& file, const std::string& name) {
    return Run({"--replay", Path(file).string(), "--data-dir", Path(name + "-data").string()}, name);
  }
  // Copies a recording with the first line starting with `from` replaced by `to`.
  void Edit(const std::string& file, const std::string& edited, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    size_t at = text.find("\n" + from);
    ASSERT_NE(at, std::string::npos) << from;
    size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, to);
    Write(edited, text);
  }
};

const char* kScript =
    "5 click CanvasShop/Base/Select\n"
    "90 drag CanvasGame/LeftRight/TouchPad 0.2 0.5\n"
    "150 drag CanvasGame/LeftRight/TouchPad 0.8 0.5\n"
    "210 enddrag CanvasGame/LeftRight/TouchPad\n"
    "220 keydown Left\n250 keyup Left\n";

struct Recorded {
  const char* what;
  std::vector<std::string> args;
  const char* summary;  // the start of the run's summary line
};

TEST_F(ReplayProgramTest, RecordedRunsReplayToTheSameSummaryAndDigest) {
  Write("s.txt", kScript);
  const Recorded cases[] = {
      {"autoplay", {"--headless", "--autoplay", "--seconds", "12", "--seed", "5", "--car", "2"}, "run: "},
      {"script",
       {"--headless", "--scene", "GamePlay", "--input-script", Path("s.txt").string(), "--frames", "400"},
       "run: "},  // a run the player drives ends with the summary a board server reads, as the bot's does
  };
  for (const Recorded& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", Path(std::string(c.what) + "-data").string()});
    // A first run leaves coins and records behind: the recorded run starts from them.
    ASSERT_EQ(Run(args, std::string(c.what) + "-first").code, 0);
    args.insert(args.end(), {"--record", Path(std::string(c.what) + ".txt").string()});
    ProgramRun recorded = Run(args, c.what);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ASSERT_NE(recorded.Line(c.summary), "") << recorded.out;
    ASSERT_NE(recorded.Line("digest: "), "") << recorded.out;
    EXPECT_NE(Read(std::string(c.what) + ".txt").find("\npref PlayingCount 1\n"), std::string::npos);

    ProgramRun replayed = Replay(std::string(c.what) + ".txt", std::string(c.what) + "-replay");
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.Line(c.summary), recorded.Line(c.summary));
    EXPECT_EQ(replayed.Line("digest: "), recorded.Line("digest: "));
    EXPECT_EQ(replayed.err.find("diverged"), std::string::npos) << replayed.err;
  }
}

TEST_F(ReplayProgramTest, AnotherSeedOrAnotherInputDiverges) {
  Write("s.txt", kScript);
  ProgramRun recorded = Run({"--headless", "--scene", "GamePlay", "--input-script", Path("s.txt").string(), "--frames",
                             "400", "--data-dir", Path("data").string(), "--record", Path("r.txt").string()},
                            "recorded");
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  Edit("r.txt", "seed.txt", "seed ", "seed 2");
  Edit("r.txt", "input.txt", "150 dragto ", "150 dragto CanvasGame/LeftRight/TouchPad 0.5 0.5");
  for (const char* edited : {"seed.txt", "input.txt"}) {
    SCOPED_TRACE(edited);
    ProgramRun replayed = Replay(edited, edited);
    EXPECT_EQ(replayed.code, 1);
    EXPECT_NE(replayed.Line("digest: "), "");
    EXPECT_NE(replayed.Line("digest: "), recorded.Line("digest: "));
    EXPECT_NE(replayed.err.find("the replay diverged from its recording"), std::string::npos) << replayed.err;
  }
}

// The phone's tilt is input like any other: a run steered by it replays the same where no sensor is,
// and it is the tilt that steered (the same file in touch mode goes elsewhere).
TEST_F(ReplayProgramTest, ARunSteeredByTiltReplaysTheSameWithoutASensor) {
  Write("tilt.txt",
        "2 axis Tilt 0.05\n5 click CanvasShop/Base/Select\n"
        "90 axis Tilt 0.4\n150 axis Tilt -0.3\n210 axis Tilt 0.05\n");
  const std::string data = Path("tilt-data").string();
  ASSERT_EQ(Run({"prefs", "--data-dir", data, "set", "TiltSteering", "1"}, "prefs").code, 0);
  ProgramRun recorded = Run({"--headless", "--scene", "GamePlay", "--input-script", Path("tilt.txt").string(), "--frames",
                             "300", "--data-dir", data, "--record", Path("r.txt").string()},
                            "recorded");
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  const std::string recording = Read("r.txt");
  EXPECT_NE(recording.find("\npref TiltSteering 1\n"), std::string::npos);
  EXPECT_NE(recording.find(" axis Tilt "), std::string::npos);

  ProgramRun replayed = Replay("r.txt", "replayed");
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(replayed.Line("digest: "), recorded.Line("digest: "));

  Edit("r.txt", "touch.txt", "pref TiltSteering", "pref TiltSteering 0");
  ProgramRun touch = Replay("touch.txt", "touch");
  EXPECT_EQ(touch.code, 1);
  EXPECT_NE(touch.Line("digest: "), recorded.Line("digest: "));
}

TEST_F(ReplayProgramTest, AFileOfAnotherFormatIsRefusedBeforeTheRun) {
  Write("r.txt", "velkaro-replay 99\nversion 9.9\n");
  ProgramRun replayed = Replay("r.txt", "refused");
  EXPECT_EQ(replayed.code, 2);
  EXPECT_EQ(replayed.out, "");
  EXPECT_NE(replayed.err.find("made in replay format 99; this build plays format 2 only"), std::string::npos)
      << replayed.err;
}

}  // namespace
