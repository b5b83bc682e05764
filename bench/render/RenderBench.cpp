// Stress scene for the renderer: 2,000 cars of ten parts each, a tenth of the cars moving every frame.
// Prints how draw calls follow the number of (mesh, material) kinds and uploads follow the number of
// moving parts, and the frame rate. Run under a display (xvfb-run -a, LP_NUM_THREADS=1 for Mesa);
// without one it measures the ratios on the headless backend and reports no frame rate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/GlRenderer.h"
#include "engine/render/Primitives.h"

using namespace platform::render;

namespace {

constexpr int kCars = 2000;
// 2,000 cars in 50 columns make 40 rows, so the outer centres span 245 by 351 units.
constexpr int kColumns = 50;
constexpr float kSpacingX = 5.0f, kSpacingZ = 9.0f;  // world units between car centres
constexpr int kMovingPerFrame = kCars / 10;
constexpr float kStep = 0.2f;                        // world units a moving car advances per frame
constexpr glm::ivec2 kViewport{640, 360};

struct Part {
  MeshRef mesh;
  MaterialRef material;
  glm::mat4 local;  // in the car's frame
  bool painted;     // takes the car's colour as tint
};

// Matrices apply from right to left: the scale acts along the mesh's own axes, then comes the
// turn, then the move.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// All cars share these references. The ten parts use only five pairs of mesh and material, as the
// four wheels share one and the two lamps of a kind another; the ground adds a sixth.
std::vector<Part> CarParts() {
  const MeshRef box = PrimitiveMesh(PrimitiveShape::Box), wheel = PrimitiveMesh(PrimitiveShape::Cylinder);
  MaterialRef paint = Material::Make("Paint"), glass = Material::Make("Glass"), tyre = Material::Make("Tyre");
  MaterialRef headlight = Material::Make("Headlight"), taillight = Material::Make("Taillight");
  glass->SetColor(kColorProperty, {0.2f, 0.3f, 0.4f, 1});
  tyre->SetColor(kColorProperty, {0.1f, 0.1f, 0.1f, 1});
  headlight->SetColor(kEmissionProperty, {1, 1, 0.8f, 1});
  taillight->SetColor(kColorProperty, {0.5f, 0, 0, 1});
  taillight->SetColor(kEmissionProperty, {0.8f, 0, 0, 1});
  // The quarter turn about z lays the mesh's y axis along x, so the 0.3 scale in y becomes the
  // wheel's width across the car.
  const glm::quat axle = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  std::vector<Part> parts = {
      {box, paint, Place({0, 0.7f, 0}, {2, 0.8f, 4}), true},
      {box, glass, Place({0, 1.4f, -0.3f}, {1.6f, 0.6f, 2}), false},
  };
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.3f, 1.3f}) parts.push_back({wheel, tyre, Place({x, 0.35f, z}, {0.7f, 0.3f, 0.7f}, axle), false});
  for (float x : {-0.7f, 0.7f}) {
    parts.push_back({box, headlight, Place({x, 0.8f, 2.0f}, {0.4f, 0.2f, 0.1f}), false});
    parts.push_back({box, taillight, Place({x, 0.8f, -2.0f}, {0.4f, 0.2f, 0.1f}), false});
  }
  return parts;
}

struct Car {
  glm::vec3 position;
  // In the order of CarParts, as the frame loop matches ids to local transforms by index.
  std::vector<InstanceId> parts;
};

// A trailing --frames without a value is ignored. Text that is no number reads as 0 and becomes 1,
// which keeps the averages from dividing by zero.
int Frames(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) return std::max(1, std::atoi(argv[i + 1]));
  return 200;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = Frames(argc, argv);
  std::unique_ptr<Window> window = Window::Open({.title = "render bench", .size = kViewport, .vsync = false});
  // Declared after the window, so it is destroyed while the window still exists.
  std::unique_ptr<Renderer> renderer = window ? MakeGlRenderer(*window) : MakeHeadlessRenderer(kViewport);
  if (!renderer) return 1;

  Camera camera;
  camera.position = {kColumns * kSpacingX / 2, 60, -30};
  camera.rotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
  camera.farClip = 600;
  renderer->SetCamera(camera);

  MaterialRef ground = Material::Make("Ground");
  ground->SetTexture(kMainTextureProperty, MakeGridTexture());
  ground->SetTextureTiling(kMainTextureProperty, {40, 40});
  renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Plane), ground,
                        Place({kColumns * kSpacingX / 2, 0, 180}, {40, 1, 40}));

  const std::vector<Part> parts = CarParts();
  std::mt19937 random(1);
  std::uniform_real_distribution<float> channel(0.2f, 1.0f);
  std::vector<Car> cars(kCars);
  for (int i = 0; i < kCars; ++i) {
    // Car 123 stands in column 23 and row 2, at x = 115 and z = 18.
    cars[i].position = {float(i % kColumns) * kSpacingX, 0, float(i / kColumns) * kSpacingZ};
    // The colour goes with the instance and not the material, so differently painted cars still
    // share one material.
    const Color colour{channel(random), channel(random), channel(random), 1};
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), cars[i].position);
    for (const Part& part : parts)
      cars[i].parts.push_back(renderer->AddInstance(part.mesh, part.material, model * part.local, part.painted ? colour : Color(1.0f)));
  }
  // Read once all instances are in, as it is the divisor for draw calls per pair.
  const size_t pairs = renderer->BatchCount();

  std::vector<int> order(kCars);
  for (int i = 0; i < kCars; ++i) order[i] = i;
  auto frame = [&]() {
    if (window) window->PollEvents();
    // Shuffling the whole list and taking its head picks 200 different cars; independent draws
    // could move one car twice and leave fewer to upload.
    std::shuffle(order.begin(), order.end(), random);
    for (int k = 0; k < kMovingPerFrame; ++k) {
      Car& car = cars[order[k]];
      car.position.z += kStep;
      // Rebuilt from the stored position each time, not multiplied onto the last matrix, so
      // rounding can't pull a car's parts away from each other.
      const glm::mat4 model = glm::translate(glm::mat4(1.0f), car.position);
      for (size_t p = 0; p < parts.size(); ++p) renderer->SetInstanceTransform(car.parts[p], model * parts[p].local);
    }
    renderer->RenderFrame();
    if (window) window->Present();
  };

  for (int i = 0; i < 5; ++i) frame();  // first uploads and shader warm-up
  double drawCalls = 0, bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    frame();
    drawCalls += renderer->LastFrame().drawCalls;
    bytes += double(renderer->LastFrame().instanceBytesUploaded);
  }
  // The time covers the shuffle and the matrix work as well as the drawing, so the frame rate is
  // that of the whole loop.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // What an upload of only the moved instances takes, 200 * 10 of them. The ratio printed below is
  // 1.0 when nothing else is sent.
  const double movingBytes = double(kMovingPerFrame) * double(parts.size()) * sizeof(InstanceData);
  std::printf("backend: %s\n", window ? "opengl" : "headless");
  std::printf("instances: %zu\n", renderer->InstanceCount());
  std::printf("mesh_material_pairs: %zu\n", pairs);
  std::printf("draw_calls_per_frame: %.2f\n", drawCalls / frames);
  std::printf("draw_calls_per_pair: %.3f\n", drawCalls / frames / double(pairs));
  std::printf("moving_instances_per_frame: %zu\n", kMovingPerFrame * parts.size());
  std::printf("upload_bytes_per_frame: %.0f\n", bytes / frames);
  std::printf("upload_per_moving_instance_bytes: %.3f\n", bytes / frames / movingBytes);
  if (window) std::printf("fps_%dx%d: %.1f\n", kViewport.x, kViewport.y, frames / seconds);
  return 0;
}
