// Recording and replaying inside one program: every source of input (input events, an input script's
// actions on widgets, a bot's actions between frames and before the first, frame times, the window size)
// reaches game code at the same moment, in the same order, when the recording plays back in a fresh engine.
#include "support/ScratchTest.h"

#include "tools/script/InputScript.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/ReplayRecorder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <optional>
#include <sstream>

using namespace platform;
using namespace platform::app;
using namespace platform::replay;
using namespace platform::script;
using velkaro_test::ScratchTest;

namespace {

// Writes what game code sees each frame into one log.
class Probe : public Component {
public:
  std::ostringstream* log = nullptr;
  void OnFrame() override {
    InputState& in = GetInput();
    *log << GetClock().frame() << " dt=" << GetClock().realDelta() << " submit=" << in.Button("Submit")
         << in.ButtonDown("Submit") << " h=" << in.Axis("Horizontal") << " a=" << in.KeyHeld(Key::A)
         << " p=" << in.pointerPosition().x << "," << in.pointerPosition().y << in.PointerHeld() << "\n";
  }
};

// A small scene: the probe, a button and a drag area whose events go to the log as they happen.
void BuildScene(Engine& engine, std::ostringstream& log) {
  World& world = engine.world();
  world.Create("probe").Add<Probe>().log = &log;
  SceneObject& canvas = world.Create("Canvas");
  auto& button = world.Create("Button", &canvas).Add<ui::UiButton>();
  button.clicked.Add([&] { log << engine.clock().frame() << " click\n"; });
  button.pressed.Add([&] { log << engine.clock().frame() << " pressed\n"; });
  button.released.Add([&] { log << engine.clock().frame() << " released\n"; });
  auto& pad = world.Create("Pad", &canvas).Add<ui::UiDragArea>();
  pad.beganDrag.Add([&] { log << engine.clock().frame() << " began\n"; });
  pad.valueChanged.Add([&](Vec2 v) { log << engine.clock().frame() << " drag " << v.x << "," << v.y << "\n"; });
  pad.endedDrag.Add([&] { log << engine.clock().frame() << " ended\n"; });
}

constexpr uint64_t kDigest = 0x1234;

// Draws a random number each frame.
class Dice : public Component {
public:
  std::ostringstream* log = nullptr;
  void OnFrame() override { *log << GetClock().frame() << " rolled " << GetRandom().Range(0, 1000000) << "\n"; }
};

// A run's start on a button, as the game starts an online run: while recorded it asks for a reseed,
// and either way it reads the seed the run will play on.
void BuildDiceScene(Engine& engine, std::ostringstream& log, bool recording) {
  World& world = engine.world();
  world.Create("dice").Add<Dice>().log = &log;
  SceneObject& canvas = world.Create("Canvas");
  auto& start = world.Create("Start", &canvas).Add<ui::UiButton>();
  start.clicked.Add([&engine, &log, recording] {
    const uint64_t frame = engine.clock().frame();
    if (recording) engine.ReseedAtFrameEnd(uint32_t(100 + frame));
    log << frame << " starts on " << engine.pendingReseed().value_or(0) << "\n";
  });
}

class ReplayTimingTest : public ScratchTest {
protected:
  // Plays the recorded run: a script, a bot acting between frames, a device, a resize, uneven frames.
  std::string Record() {
    std::ostringstream log;
    Engine engine({VELKARO_ASSETS_DIR, 7});
    ui::UiSystem screen({});
    BuildScene(engine, log);
    ParsedScript script = ParseInputScript(
        "3 tap Submit\n4 axis Horizontal 0.5\n5 click Canvas/Button\n6 drag Canvas/Pad 0.25 0.75\n"
        "8 enddrag Canvas/Pad\n9 keydown A\n11 keyup A\n12 hold Canvas/Button\n13 unhold Canvas/Button\n",
        "s.txt");
    EXPECT_EQ(script.error, "");
    InputScriptPlayer player(engine, script.commands);
    engine.AddSystem(&player);
    ReplaySettings settings;
    settings.version = "test";
    ReplayRecorder recorder(engine, Path("r.txt"), settings, &screen);
    EXPECT_EQ(recorder.error(), "");
    SceneObject* pad = engine.world().FindPath("Canvas/Pad");
    ui::TakeUiAction(*engine.world().FindPath("Canvas/Button"), ui::UiActionKind::Click);
    for (int frame = 1; frame <= 16; ++frame) {
      if (frame == 10) {
        ui::TakeUiAction(*pad, ui::UiActionKind::BeginDrag);
        ui::TakeUiAction(*pad, ui::UiActionKind::DragTo, {0.9f, 0.1f});
      }
      if (frame == 14) {
        engine.input().MovePointer({300, 200});
        engine.input().PressPointer();
        screen.SetWindowSize({800, 600});
      }
      if (frame == 15) engine.input().ReleasePointer();
      engine.RunFrame(frame % 3 ? 1.0f / 60 : 1.0f / 25);
    }
    EXPECT_TRUE(recorder.Finish(kDigest));
    log << "screen " << screen.windowSize().x << "\n";
    engine.RemoveSystem(&player);
    return log.str();
  }

  std::string Replay(const std::string& fileName, std::string* divergence = nullptr) {
    std::ostringstream log;
    ParsedReplay parsed = LoadReplay(Path(fileName), "test");
    EXPECT_EQ(parsed.error, "");
    Engine engine({VELKARO_ASSETS_DIR, parsed.replay.settings.seed});
    ui::UiSystem screen({});
    BuildScene(engine, log);
    ReplayPlayer player(engine, std::move(parsed.replay), &screen);
    player.RunToEnd();
    if (divergence) *divergence = player.Divergence(kDigest);
    log << "screen " << screen.windowSize().x << "\n";
    return log.str();
  }
};

TEST_F(ReplayTimingTest, EverySourceReachesGameCodeOnItsFrameAgain) {
  std::string recorded = Record();
  // The recording saw each source take effect.
  for (const char* seen : {"0 click", "3 dt=0.04 submit=11", "5 click", "6 drag 0.25,0.75", "8 ended",
                           "9 began\n9 drag 0.9,0.1", "9 dt=0.04 submit=00 h=-0.5 a=1", "12 pressed", "13 released",
                           "14 dt=0.0166667 submit=00 h=0.5 a=0 p=300,2001", "screen 800"}) {
    EXPECT_NE(recorded.find(seen), std::string::npos) << seen << "\n" << recorded;
  }
  std::string divergence = "unset";
  EXPECT_EQ(Replay("r.txt", &divergence), recorded);
  EXPECT_EQ(divergence, "");
}

// Reseeds asked for inside a frame (an input script's click) and between frames (a click before one) are
// pending again where the replay takes those clicks, and draw the same numbers; a copy made mid-way
// plays to its own end while the recording goes on.
TEST_F(ReplayTimingTest, ReseedsAndACopyOfTheRecordingPlayBackAsRecorded) {
  std::ostringstream recorded;
  std::optional<std::string> copy;
  std::string recordedToCopy;
  {
    Engine engine({VELKARO_ASSETS_DIR, 7});
    BuildDiceScene(engine, recorded, true);
    ParsedScript script = ParseInputScript("3 click Canvas/Start\n", "s.txt");
    InputScriptPlayer player(engine, script.commands);
    engine.AddSystem(&player);
    ReplaySettings settings;
    settings.version = "test";
    settings.seed = 7;
    ReplayRecorder recorder(engine, Path("r.txt"), settings, nullptr);
    for (int frame = 1; frame <= 12; ++frame) {
      if (frame == 6) ui::TakeUiAction(*engine.world().FindPath("Canvas/Start"), ui::UiActionKind::Click);
      if (frame == 8) recorder.CopyAtFrameEnd([] { return kDigest; }, [&](std::optional<std::string> text) {
        copy = std::move(text);
        recordedToCopy = recorded.str();
      });
      engine.RunFrame(1.0f / 60);
    }
    EXPECT_TRUE(recorder.Finish(kDigest));
    engine.RemoveSystem(&player);
  }
  for (const char* seen : {"3 starts on 103", "5 starts on 105"}) {
    EXPECT_NE(recorded.str().find(seen), std::string::npos) << seen << "\n" << recorded.str();
  }
  ASSERT_TRUE(copy) << "the copy was made";
  Write("copy.txt", *copy);

  for (const auto& [file, want] : {std::pair{"r.txt", recorded.str()}, std::pair{"copy.txt", recordedToCopy}}) {
    SCOPED_TRACE(file);
    std::ostringstream replayed;
    ParsedReplay parsed = LoadReplay(Path(file), "test");
    ASSERT_EQ(parsed.error, "");
    Engine engine({VELKARO_ASSETS_DIR, parsed.replay.settings.seed});
    BuildDiceScene(engine, replayed, false);
    ReplayPlayer player(engine, std::move(parsed.replay), nullptr);
    player.RunToEnd();
    EXPECT_EQ(player.Divergence(kDigest), "");
    EXPECT_EQ(replayed.str(), want);
  }
}

TEST_F(ReplayTimingTest, AnEditedEventChangesWhatGameCodeSees) {
  std::string recorded = Record();
  std::string text = Read("r.txt");
  size_t at = text.find("dragto Canvas/Pad 0.9 0.1");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 25, "dragto Canvas/Pad 0.5 0.1");
  Write("edited.txt", text);
  std::string replayed = Replay("edited.txt");
  EXPECT_NE(replayed, recorded);
  EXPECT_NE(replayed.find("9 drag 0.5,0.1"), std::string::npos) << replayed;
}

}  // namespace
