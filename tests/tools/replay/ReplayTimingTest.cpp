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
