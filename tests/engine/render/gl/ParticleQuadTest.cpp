// Particle quads are turned to face the camera on the GPU. Under a turned camera they must draw the very
// pixels that full instances with their matrices draw. Needs a display (xvfb-run -a); without one it skips.
#include <cstdlib>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/GlRenderer.h"
#include "engine/render/Primitives.h"

namespace platform::render {
namespace {

constexpr glm::ivec2 kSize{320, 240};

// Not symmetric in either direction, so a quad turned, mirrored or with its texture misplaced shows.
TextureRef CornerTexture() {
  Image image = Image::Filled(8, 8, 4, Color(1.0f, 1.0f, 1.0f, 0.25f));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) image.Set(x, y, Color(1.0f, 0.5f, 0.2f, 1.0f));
  return std::make_shared<const Texture>("Corner", std::move(image), Sampling{.repeat = false, .mipmaps = false});
}

TEST(ParticleQuads, DrawTheSamePixelsAsInstancesWithTheirMatrices) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display; run under xvfb-run -a";
  std::unique_ptr<Window> window = Window::Open({.title = "particle quads", .size = kSize, .vsync = false});
  if (!window) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
  std::unique_ptr<Renderer> renderer = MakeGlRenderer(*window);
  ASSERT_TRUE(renderer);

  Camera camera;
  camera.position = {1, 3, -7};
  camera.rotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)) * glm::angleAxis(0.3f, glm::vec3(1, 0, 0)) *
                    glm::angleAxis(0.2f, glm::vec3(0, 0, 1));
  renderer->SetCamera(camera);
  MaterialRef smoke = Material::Make("Smoke");
  smoke->SetTexture(kMainTextureProperty, CornerTexture());
  smoke->SetUnlit(true);
  smoke->SetTransparent(true);
  const std::vector<ParticleQuad> quads = {
      {{2.5f, 1.5f, 0.0f}, 2.0f, {1, 1, 1, 1}},
      {{3.0f, 1.8f, -0.5f}, 1.3f, {0.2f, 0.6f, 1.0f, 0.7f}},  // overlaps the first: blending order shows
      {{0.5f, 0.5f, 1.0f}, 0.6f, {0.9f, 0.1f, 0.1f, 1.0f}},
  };
  auto draw = [&] {
    renderer->RenderFrame();
    std::optional<Image> frame = renderer->ReadFrame();
    window->Present();
    return frame;
  };

  renderer->StreamParticles(PrimitiveMesh(PrimitiveShape::Quad), smoke) = quads;
  const std::optional<Image> streamed = draw();
  renderer->StreamParticles(PrimitiveMesh(PrimitiveShape::Quad), smoke).clear();
  const glm::mat4 facing = glm::mat4_cast(camera.rotation);
  for (const ParticleQuad& quad : quads)
    renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Quad), smoke, ParticleModel(facing, quad), quad.tint);
  const std::optional<Image> instanced = draw();

  ASSERT_TRUE(streamed && instanced);
  int covered = 0;
  for (int y = 0; y < kSize.y; ++y)
    for (int x = 0; x < kSize.x; ++x)
      covered += glm::any(glm::greaterThan(glm::abs(streamed->At(x, y) - camera.clearColor), Color(0.02f)));
  EXPECT_GT(covered, 2000) << "the quads are drawn";
  EXPECT_TRUE(streamed->pixels == instanced->pixels) << "a particle quad and the instance of its matrix differ";
}

}  // namespace
}  // namespace platform::render
