// Light, texture and fog on real OpenGL: boxes straight ahead of a camera with a sky, at distances
// before, inside and past the fog, each checked against the colour the lighting and fog rules give.
// Needs a display (xvfb-run -a); without one it skips.
#include <cstdlib>

#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/render/GlRenderer.h"
#include "engine/render/Primitives.h"

namespace platform::render {
namespace {

constexpr glm::ivec2 kSize{320, 240};
constexpr float kFogStart = 20, kFogEnd = 60;

float Smoothstep(float low, float high, float x) {
  const float t = glm::clamp((x - low) / (high - low), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

struct Placed {
  const char* what;
  glm::vec3 centre;   // of a box of side `size`, its near face towards the camera
  float size;
  bool textured;
};

TEST(SkyFog, SurfacesFadeIntoTheHorizonAndNothingPastTheFogIsDrawn) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run -a";
  std::unique_ptr<Window> window = Window::Open({.title = "sky fog", .size = kSize, .vsync = false});
  if (!window) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
  std::unique_ptr<Renderer> renderer = MakeGlRenderer(*window);
  ASSERT_TRUE(renderer);

  Camera camera;  // at the origin, looking along +Z
  camera.farClip = 500;
  camera.sky = {.enabled = true, .fogStart = kFogStart, .fogEnd = kFogEnd};
  renderer->SetCamera(camera);
  // The light travels along +Z, so the faces the camera sees take all of it.
  const Lighting lighting{.direction = {0, 0, 1}, .color = {0.7f, 0.7f, 0.7f, 1}, .intensity = 1, .ambient = {0.2f, 0.2f, 0.2f, 1}};
  renderer->SetLighting(lighting);

  const Color paint{0.9f, 0.5f, 0.3f, 1}, texel{0.5f, 1.0f, 0.8f, 1};
  MaterialRef plain = Material::Make("Plain");
  plain->SetColor(kColorProperty, paint);
  MaterialRef textured = Material::Make("Textured");
  textured->SetColor(kColorProperty, paint);
  textured->SetTexture(kMainTextureProperty, std::make_shared<const Texture>("Solid", Image::Filled(4, 4, 4, texel)));

  const Placed boxes[] = {
      {"a near box", {-3, 0, 10}, 2, false},
      {"a near textured box", {3, 0, 10}, 2, true},
      {"a box in the fog", {0, -10, 42}, 8, false},
      {"a box past the fog's end", {0, 20, 110}, 20, false},
  };
  std::vector<InstanceId> ids;
  for (const Placed& box : boxes) {
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), box.centre), glm::vec3(box.size));
    ids.push_back(renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Box), box.textured ? textured : plain, model));
  }
  auto frame = [&] {
    renderer->RenderFrame();
    std::optional<Image> image = renderer->ReadFrame();
    window->Present();
    return image;
  };
  const std::optional<Image> shown = frame();
  for (InstanceId id : ids) renderer->SetInstanceVisible(id, false);
  const std::optional<Image> sky = frame();
  ASSERT_TRUE(shown && sky);

  const glm::vec3 lit = glm::vec3(lighting.ambient) + glm::vec3(lighting.color) * lighting.intensity;
  Camera unclipped = camera;
  unclipped.sky.enabled = false;
  for (const Placed& box : boxes) {
    SCOPED_TRACE(box.what);
    const glm::vec3 face = box.centre - glm::vec3(0, 0, box.size / 2);
    const std::optional<glm::vec2> at = WorldToScreen(unclipped, kSize, face);
    ASSERT_TRUE(at) << "in view";
    const float distance = glm::length(face);
    const Color seen = shown->At(int(at->x), int(at->y)), behind = sky->At(int(at->x), int(at->y));
    if (distance > kFogEnd) {
      EXPECT_NEAR(glm::distance(glm::vec3(seen), glm::vec3(behind)), 0, 0.01f) << "only the sky shows";
      EXPECT_FALSE(WorldToScreen(camera, kSize, face)) << "what is drawn and what projects agree";
      continue;
    }
    const glm::vec3 surface = glm::vec3(paint) * (box.textured ? glm::vec3(texel) : glm::vec3(1)) * lit;
    const glm::vec3 expected = glm::mix(surface, glm::vec3(camera.sky.horizon), Smoothstep(kFogStart, kFogEnd, distance));
    EXPECT_NEAR(glm::distance(glm::vec3(seen), expected), 0, 0.02f)
        << "seen (" << seen.r << ", " << seen.g << ", " << seen.b << "), expected (" << expected.r << ", " << expected.g
        << ", " << expected.b << ")";
  }
}

}  // namespace
}  // namespace platform::render
