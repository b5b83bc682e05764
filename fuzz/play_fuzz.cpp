// Replays and input scripts played on the shipped gameplay scene, so that what their parsers accept
// reaches the simulation: a car driving, steering from the pad, the buttons, keys and the stick,
// enemies, pickups and ray casts. An input that starts with `velkaro-replay` is a replay (its stored
// preferences installed first), anything else an input script. Each plays on a fresh engine over the
// real assets: a run started from the shop, then the input's events, their frames packed close
// together, for at most kMaxFrames frames. Rules: the sanitizers' and that every car keeps a finite
// pose.
#include "app/Program.h"
#include "app/ReplayRun.h"
#include "app/ScenePresenter.h"
#include "engine/anim/ClipFiles.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/data/Texts.h"
#include "engine/kits/fakes/FakeKits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiTypes.h"
#include "game/ClassWideState.h"
#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"
#include "tools/replay/ReplayFile.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/script/InputScript.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform;
using velkaro_fuzz::Require;

constexpr std::string_view kVersion = "0.1.0";
// Five seconds of game after the start delay: long enough for steering, spawns and pickups, short
// enough for thousands of inputs a minute.
constexpr uint64_t kMaxFrames = 400;

void SetUpProcess() {
  log::SetConsole(false);
  app::RegisterEngineTypes();
  Velkaro::RegisterGameTypes();
  anim::InstallClipLoader(VELKARO_ASSETS_DIR);
  render::InstallMaterialLoader(VELKARO_ASSETS_DIR);
  InstallTexts(Texts::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "strings"));
}

// Moves the items' frames to consecutive ones from `first` on, one per distinct frame, keeping their
// order: a far frame number then still plays within the run.
template <class Item, class FrameOf>
void Pack(std::vector<Item>& items, uint64_t first, FrameOf frameOf) {
  uint64_t frame = first, previous = 0;
  bool any = false;
  for (Item& item : items) {
    uint64_t& at = frameOf(item);
    if (any && at != previous) ++frame;
    any = true;
    previous = at;
    at = frame;
  }
}

void RequireFiniteCars(World& world) {
  for (Velkaro::Car* car : world.FindAll<Velkaro::Car>()) {
    const Vec3 p = car->transform().position();
    const Quat q = car->transform().rotation();
    Require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "a car's position stays finite");
    Require(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z),
            "a car's rotation stays finite");
  }
}

// The shipped game, headless, with a run started from the shop as a player's Select does.
class PlayedRun {
public:
  explicit PlayedRun(uint32_t seed)
      : engine_(Engine::Settings{VELKARO_ASSETS_DIR, seed}),
        physics_(engine_),
        presenter_(engine_, render::MakeHeadlessRenderer(), VELKARO_ASSETS_DIR) {
    engine_.AddSystem(&physics_);
  }
  ~PlayedRun() { engine_.RemoveSystem(&physics_); }

  // False when the scene or its shop is missing (a broken assets folder, not an input's fault).
  bool Start(int car) {
    if (!engine_.scenes().LoadNow("GamePlay")) return false;
    engine_.RunFrame(kHeadlessFrameSeconds);
    Velkaro::GameController* controller = Velkaro::GameController::_instance.get();
    Velkaro::VKShop* shop = controller ? controller->shopMenu.get() : nullptr;
    if (!shop || shop->items.empty()) return false;
    if (car >= 0 && car < int(shop->items.size())) {
      shop->items[size_t(car)].lockState = 1;
      shop->currentItem = car;
      shop->ChangeItem(0);
    }
    shop->StartRoutine("SelectItem");
    engine_.RunFrame(kHeadlessFrameSeconds);
    return true;
  }

  Engine& engine() { return engine_; }
  ui::UiSystem& screen() { return presenter_.ui(); }

  // Runs frames until `lastFrame` or a quit, `frameSeconds` giving each frame's time.
  template <class FrameSeconds>
  void RunTo(uint64_t lastFrame, FrameSeconds frameSeconds) {
    while (!engine_.quitRequested() && engine_.clock().frame() < lastFrame) {
      engine_.RunFrame(frameSeconds(engine_.clock().frame() + 1));
      RequireFiniteCars(engine_.world());
    }
  }

private:
  Engine engine_;
  physics::PhysicsSystem physics_;
  app::ScenePresenter presenter_;
};

void PlayReplay(replay::Replay replay) {
  app::InstallRecordedPrefs(replay.settings);
  PlayedRun run(replay.settings.seed);
  if (!run.Start(replay.settings.car)) return;
  const uint64_t first = run.engine().clock().frame() + 1;
  Pack(replay.events, first, [](replay::ReplayEvent& e) -> uint64_t& { return e.frame; });
  replay.endFrame = first + kMaxFrames;
  replay::ReplayPlayer player(run.engine(), std::move(replay), &run.screen());
  run.RunTo(first + kMaxFrames, [&](uint64_t frame) { return player.FrameSeconds(frame); });
}

void PlayScript(std::vector<script::ScriptCommand> commands) {
  // A dump only writes a file, which would fill the disk over millions of inputs.
  std::erase_if(commands, [](const script::ScriptCommand& c) { return c.verb == "dump"; });
  InstallPrefs(PreferenceStore::InMemory());
  PlayedRun run(1);
  if (!run.Start(-1)) return;
  const uint64_t first = run.engine().clock().frame() + 1;
  Pack(commands, first, [](script::ScriptCommand& c) -> uint64_t& { return c.frame; });
  script::InputScriptPlayer player(run.engine(), std::move(commands));
  run.engine().AddSystem(&player);
  run.RunTo(first + kMaxFrames, [](uint64_t) { return kHeadlessFrameSeconds; });
  run.engine().RemoveSystem(&player);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool setUp = (SetUpProcess(), true);
  static audio::AudioSystem audio{{.output = audio::AudioOutput::Silent}};
  (void)setUp;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kits::FakeKits kits;
  Velkaro::ResetClassWideState();
  if (text.starts_with("velkaro-replay")) {
    replay::ParsedReplay parsed = replay::ParseReplay(text, "fuzz", kVersion);
    if (parsed.error.empty()) PlayReplay(std::move(parsed.replay));
  } else {
    script::ParsedScript parsed = script::ParseInputScript(std::string(text), "fuzz.txt");
    if (parsed.error.empty()) PlayScript(std::move(parsed.commands));
  }
  InstallPrefs(PreferenceStore::InMemory());
  return 0;
}
