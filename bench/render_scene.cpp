// Stress scene for the render system: 2,000 cars of ten parts as scene objects with mesh renderers,
// a tenth of the cars moving every frame. Prints how the instance rewrites and uploads follow the
// number of moving parts, what a frame of the scene sync costs next to a still frame, and the frame
// rate. Run under a display (xvfb-run -a, LP_NUM_THREADS=1 for Mesa); without one it measures on the
// headless backend and reports no frame rate.
#include "engine/anim/ParticleEmitter.h"
#include "app/ScenePresenter.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace platform;
using namespace platform::render;

namespace {

constexpr int kCars = 2000;
// With 2,000 cars in 50 columns the grid has 40 rows, so car centres run from 0 to 245 in X and
// from 0 to 351 in Z.
constexpr int kColumns = 50;
constexpr float kSpacingX = 5.0f, kSpacingZ = 9.0f;  // world units between car centres
constexpr int kMovingPerFrame = kCars / 10;
constexpr float kStep = 0.2f;                        // world units a moving car advances per frame
constexpr glm::ivec2 kViewport{640, 360};

// One child object of a car. Position and scale are local to the car's root, so a part needs no
// update of its own when the car moves.
struct PartSpec {
  const char* mesh;
  const char* material;
  Vec3 position;
  Vec3 scale;
};

const PartSpec kParts[] = {
    {"box", "CarRed", {0, 0.7f, 0}, {2, 0.8f, 4}},          {"box", "Glass", {0, 1.4f, -0.3f}, {1.6f, 0.6f, 2}},
    {"cylinder", "Tyre", {-1, 0.35f, -1.3f}, {0.7f, 0.3f, 0.7f}}, {"cylinder", "Tyre", {1, 0.35f, -1.3f}, {0.7f, 0.3f, 0.7f}},
    {"cylinder", "Tyre", {-1, 0.35f, 1.3f}, {0.7f, 0.3f, 0.7f}},  {"cylinder", "Tyre", {1, 0.35f, 1.3f}, {0.7f, 0.3f, 0.7f}},
    {"box", "HeadLight", {-0.7f, 0.8f, 2}, {0.4f, 0.2f, 0.1f}},   {"box", "HeadLight", {0.7f, 0.8f, 2}, {0.4f, 0.2f, 0.1f}},
    {"box", "TailLight", {-0.7f, 0.8f, -2}, {0.4f, 0.2f, 0.1f}},  {"box", "TailLight", {0.7f, 0.8f, -2}, {0.4f, 0.2f, 0.1f}},
};
// Taken from the table, so the expected number of moving parts follows when a part is added or
// removed.
constexpr size_t kPartsPerCar = std::size(kParts);

// Builds an empty root with one child per table row. Only the children carry renderers, so moving
// the root is what moves all ten parts. The world holds the objects; the caller gets a reference
// for later moves.
SceneObject& MakeCar(World& world, Vec3 position) {
  SceneObject& car = world.Create("Car");
  car.transform().SetPosition(position);
  for (const PartSpec& spec : kParts) {
    SceneObject& part = world.Create(spec.material, &car);
    part.transform().SetLocalPosition(spec.position);
    part.transform().SetLocalScale(spec.scale);
    // The quarter turn about Z lays the cylinder's local Y axis, the one scaled to 0.3, along the
    // car's X axis.
    if (std::string_view(spec.mesh) == "cylinder") part.transform().SetLocalEulerAngles({0, 0, 90});
    auto& renderer = part.Add<MeshRenderer>();
    renderer.mesh = spec.mesh;
    renderer.materials = {AssetRef<Material>(spec.material)};
  }
  return car;
}

// The loop stops one short of the last argument, so a matching flag has a value after it. Text
// that is not a number reads as 0 and is raised to 1, which keeps the later divisions by the frame
// count valid.
int Frames(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) return std::max(1, std::atoi(argv[i + 1]));
  return 200;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = Frames(argc, argv);
  const std::filesystem::path assets = VELKARO_ASSETS_DIR;
  // Types and the material loader are registered before the scene is built, because MakeCar adds
  // components and refers to materials by name.
  ui::RegisterUiTypes();
  anim::RegisterAnimTypes();
  RegisterRenderTypes();
  InstallMaterialLoader(assets);
  Engine engine({assets, 1});
  // Vsync is off so that the display's refresh rate does not cap the measured frame rate. A null
  // window selects the headless renderer below.
  std::unique_ptr<Window> window = Window::Open({.title = "scene render bench", .size = kViewport, .vsync = false});
  std::unique_ptr<Renderer> renderer = window ? MakeGlRenderer(*window) : MakeHeadlessRenderer(kViewport);
  if (!renderer) return 1;
  // The presenter takes over the renderer, so the statistics are read through presenter.renderer()
  // from here on.
  app::ScenePresenter presenter(engine, std::move(renderer), assets);

  SceneObject& eye = engine.world().Create("Camera");
  // X is 125, about the middle of the columns, and Z lies 30 units before the first row. The
  // farthest car starts about 405 units away, inside the far plane of 600.
  eye.transform().SetPosition({kColumns * kSpacingX / 2, 60, -30});
  eye.transform().SetEulerAngles({40, 0, 0});
  eye.Add<CameraComponent>().farPlane = 600;
  engine.world().Create("Sun").Add<LightComponent>();
  std::vector<SceneObject*> cars;
  // Car 73, for example, lands in column 23 of row 1, at X 115 and Z 9.
  for (int i = 0; i < kCars; ++i)
    cars.push_back(&MakeCar(engine.world(), {float(i % kColumns) * kSpacingX, 0, float(i / kColumns) * kSpacingZ}));

  // A fixed seed repeats the same choice of cars from run to run.
  std::mt19937 random(1);
  std::vector<int> order(kCars);
  for (int i = 0; i < kCars; ++i) order[i] = i;
  auto frame = [&](int moving) {
    if (window) window->PollEvents();
    // Shuffling a permutation makes the first entries distinct cars, so none moves twice in a
    // frame. Still frames shuffle too, which leaves this cost in both timings.
    std::shuffle(order.begin(), order.end(), random);
    for (int k = 0; k < moving; ++k) cars[order[k]]->transform().Translate({0, 0, kStep}, Space::World);
    engine.RunFrame(1.0f / 60);
    if (window) window->Present();
  };

  for (int i = 0; i < 5; ++i) frame(kMovingPerFrame);  // first instances, uploads and shader warm-up
  double rewrites = 0, bytes = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    frame(kMovingPerFrame);
    rewrites += presenter.system().LastSync().transformUpdates;
    bytes += double(presenter.renderer().LastFrame().instanceBytesUploaded);
  }
  const double movingSeconds = Seconds(start);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame(0);
  const double stillSeconds = Seconds(start);

  const double movingParts = double(kMovingPerFrame) * kPartsPerCar;
  std::printf("backend: %s\n", window ? "opengl" : "headless");
  std::printf("instances: %zu\n", presenter.renderer().InstanceCount());
  std::printf("batches: %zu\n", presenter.renderer().BatchCount());
  std::printf("moving_parts_per_frame: %.0f\n", movingParts);
  // Near 1 means one rewrite per moved part; a higher figure means that parts which stayed put
  // were rewritten as well.
  std::printf("rewrites_per_moving_part: %.3f\n", rewrites / frames / movingParts);
  std::printf("upload_per_moving_part_bytes: %.3f\n", bytes / frames / (movingParts * sizeof(InstanceData)));
  std::printf("frame_ms_moving: %.3f\n", movingSeconds / frames * 1000);
  std::printf("frame_ms_still: %.3f\n", stillSeconds / frames * 1000);
  std::printf("moving_over_still: %.2f\n", movingSeconds / stillSeconds);
  // The rate comes from the moving frames, not the still ones.
  if (window) std::printf("fps_%dx%d: %.1f\n", kViewport.x, kViewport.y, frames / movingSeconds);
  return 0;
}
