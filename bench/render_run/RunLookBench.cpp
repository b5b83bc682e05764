// A run of the shipped gameplay scene in a 1280x720 window, as a player sees it, with a fixed frame
// time. Run under a display with one Mesa thread (xvfb-run -a, LP_NUM_THREADS=1). Prints, from one run
// of interleaved rounds (look, plain, plain, look, ...):
//   - look.*: the scene as shipped: median frame in wall time (what sets the frame rate), the
//     process's CPU per frame (the main thread and the rasteriser), the rasteriser's share;
//   - plain.*: the same moments without the sky, the blob shadows and the scenery;
//   - look_over_plain: what the look costs, as a ratio of process CPU measured in the same run;
//   - fps_1280x720 (goal >= 60) and draw_calls_per_pair of the look (goal <= 1.5).
// The player's car cannot die, so every round sees a run under way.
#include "soak/HeadlessGame.h"
#include "soak/Measures.h"

#include "game/flow/GameController.h"
#include "game/flow/Scenery.h"
#include "app/Program.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"
#include "engine/time/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

using platform::render::CameraComponent;
using platform::render::MeshRenderer;
using velkaro_soak::Median;
using velkaro_soak::ProcessCpuSeconds;
using velkaro_soak::WallSeconds;

constexpr glm::ivec2 kViewport{1280, 720};
constexpr float kFrame = platform::kHeadlessFrameSeconds;
constexpr int kWarmUpFrames = 90;
constexpr int kRounds = 8;
constexpr int kSettleFrames = 10;
constexpr int kFramesPerRound = 60;

struct Samples {
  std::vector<double> wall;  // seconds, per frame
  double cpu = 0;            // process CPU seconds, all frames
  double mainThread = 0;     // CPU seconds of the thread that runs the game
  double drawCalls = 0;
  double pairs = 0;
  int frames = 0;
};

class WindowedRun {
public:
  explicit WindowedRun(std::unique_ptr<platform::render::Window> window)
      : window_(std::move(window)), game_(1, VELKARO_ASSETS_DIR, platform::render::MakeGlRenderer(*window_)) {
    game_.presenter().ui().SetWindowSize(window_->SizePixels());
  }

  // Starts a run through the shop, as a player does, with a car nothing wears down.
  bool Start() {
    platform::Engine& engine = game_.engine();
    engine.scenes().LoadNow("GamePlay");
    Frame();
    platform::Ref<Velkaro::GameController> controller = Velkaro::GameController::_instance;
    if (!controller || !controller->shopMenu) return false;
    controller->shopMenu->StartRoutine("SelectItem");
    while (!controller->gameStarted || controller->startDelay > 0) Frame();
    controller->playerObject->health = controller->playerObject->healthMax = 1e9f;
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    return true;
  }

  // With `look` off: no sky, no blob shadows, no scenery, as before the scene had them.
  void SetLook(bool look) {
    if (CameraComponent* camera = CameraComponent::Main()) camera->sky = look;
    platform::World& world = game_.engine().world();
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
      if (renderer->object().name() == "Shadow") renderer->SetEnabled(look);
    }
    for (Velkaro::Scenery* scenery : world.FindAll<Velkaro::Scenery>()) {
      for (const platform::ObjectRef& piece : scenery->Placed())
        if (piece) piece->SetActive(look);
    }
  }

  void Measure(Samples& samples) {
    for (int i = 0; i < kSettleFrames; ++i) Frame();
    const double cpu = ProcessCpuSeconds(), mainThread = velkaro_soak::ThreadCpuSeconds();
    for (int i = 0; i < kFramesPerRound; ++i) {
      const double began = WallSeconds();
      Frame();
      samples.wall.push_back(WallSeconds() - began);
      const platform::render::Renderer& renderer = game_.presenter().renderer();
      samples.drawCalls += renderer.LastFrame().batchDrawCalls;
      samples.pairs += double(renderer.BatchCount());
    }
    samples.cpu += ProcessCpuSeconds() - cpu;
    samples.mainThread += velkaro_soak::ThreadCpuSeconds() - mainThread;
    samples.frames += kFramesPerRound;
  }

private:
  void Frame() {
    window_->PollEvents();
    game_.engine().RunFrame(kFrame);
    window_->Present();
  }

  std::unique_ptr<platform::render::Window> window_;
  velkaro_soak::HeadlessGame game_;
};

void Print(const char* condition, const char* name, double value) { std::printf("%s.%s: %.4g\n", condition, name, value); }

void Report(const char* condition, const Samples& samples) {
  const double frames = samples.frames;
  Print(condition, "frame_ms_wall_median", Median(samples.wall) * 1000);
  Print(condition, "frame_cpu_ms", samples.cpu / frames * 1000);
  Print(condition, "raster_cpu_ms", (samples.cpu - samples.mainThread) / frames * 1000);
  Print(condition, "game_thread_cpu_ms", samples.mainThread / frames * 1000);
}

}  // namespace

int main() {
  std::unique_ptr<platform::render::Window> window =
      platform::render::Window::Open({.title = "run look bench", .size = kViewport, .vsync = false});
  if (!window) {
    std::fprintf(stderr, "bench_render_run: needs a display with OpenGL 3.3 (xvfb-run -a)\n");
    return 1;
  }
  WindowedRun run(std::move(window));
  if (!run.Start()) {
    std::fprintf(stderr, "bench_render_run: the gameplay scene has no controller with a shop\n");
    return 1;
  }
  Samples look, plain;
  for (int round = 0; round < kRounds; ++round) {
    const bool lookFirst = round % 2 == 0;
    for (bool withLook : {lookFirst, !lookFirst}) {
      run.SetLook(withLook);
      run.Measure(withLook ? look : plain);
    }
  }
  run.SetLook(true);
  Report("look", look);
  Report("plain", plain);
  std::printf("look_over_plain: %.3f\n", look.cpu / plain.cpu);
  std::printf("fps_%dx%d: %.1f\n", kViewport.x, kViewport.y, 1.0 / Median(look.wall));
  std::printf("draw_calls_per_pair: %.3f\n", look.drawCalls / look.pairs);
  return 0;
}
