// The program's window loop draws a fixture scene through the scene components with the real OpenGL
// backend and saves a screenshot. Needs a display: run it under a virtual one (xvfb-run -a); without
// one it skips.
#include "support/EngineTest.h"

#include "app/WindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;

namespace {

// Runs the window loop for three frames on a fixture scene, then judges the saved picture against
// positions worked out separately. The test opens the window, loads the scene, runs the loop and
// reads the screenshot back. A camera built by hand from the scene's numbers projects the box, and
// two colour predicates tell its pixels from the ground's. The window and the projection share
// kSize, so their pixel coordinates match.
constexpr glm::ivec2 kSize{320, 240};

// Red has to exceed twice the green and twice the blue, which leaves room for shading: (0.4, 0.15,
// 0.1) passes and (0.4, 0.25, 0.1) does not.
bool IsRed(render::Color c) { return c.r > 0.35f && c.r > 2 * c.g && c.r > 2 * c.b; }
bool IsGrey(render::Color c) {
  return c.r > 0.15f && c.r < 0.9f && std::abs(c.r - c.g) < 0.1f && std::abs(c.g - c.b) < 0.12f;
}

class SceneSmokeTest : public velkaro_test::EngineTest {
protected:
  SceneSmokeTest() : EngineTest(VELKARO_SCENE_FIXTURES) {
    ui::RegisterUiTypes();
    render::RegisterRenderTypes();
    render::InstallMaterialLoader(VELKARO_SCENE_FIXTURES);
  }
};

TEST_F(SceneSmokeTest, RedBoxOnGreyPlaneShowsWhereTheBoxProjects) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run -a";
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "velkaro_scene_smoke.png";
  // A picture left by an earlier run could otherwise be read as this run's if nothing were saved.
  std::filesystem::remove(shot);
  std::unique_ptr<app::WindowLoop> window = app::WindowLoop::Open(
      engine(), {.title = "scene smoke", .size = kSize, .assets = VELKARO_ASSETS_DIR, .frames = 3, .screenshot = shot});
  if (!window) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
  ASSERT_EQ(window->screen().widthPx, kSize.x) << "the window's size reaches the screen metrics";
  ASSERT_TRUE(engine().scenes().LoadNow("RedBoxOnGrey"));
  ASSERT_EQ(window->Run(), 0);
  EXPECT_EQ(window->presenter().renderer().LastFrame().batchDrawCalls, 2) << "ground and box";

  std::optional<render::Image> frame = render::LoadImageFile(shot);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width, kSize.x);
  ASSERT_EQ(frame->height, kSize.y);

  // Where the scene's camera projects the box, from the scene file's numbers.
  render::Camera camera;
  // The pitch below has a tangent of 0.5 and the camera stands 4 up and 8 back, so it looks at the
  // origin.
  camera.position = {0, 4, -8};
  camera.rotation = QuatFromEuler({26.565f, 0, 0});
  glm::vec2 low{1e9f}, high{-1e9f};
  for (int corner = 0; corner < 8; ++corner) {
    // The index's three bits pick the side on x, y and z: 5 is binary 101 and gives (1, 0, 1).
    const Vec3 world{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 2.0f : 0.0f, corner & 4 ? 1.0f : -1.0f};
    const glm::vec2 p = *render::WorldToScreen(camera, kSize, world);
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const glm::vec2 centre = *render::WorldToScreen(camera, kSize, {0, 1, 0});
  const glm::vec2 ground = *render::WorldToScreen(camera, kSize, {3.5f, 0, 3.5f});
  EXPECT_TRUE(IsRed(frame->At(int(centre.x), int(centre.y)))) << "the box's centre";
  EXPECT_TRUE(IsGrey(frame->At(int(ground.x), int(ground.y)))) << "the ground beside the box";

  int red = 0, redOutside = 0;
  for (int y = 0; y < frame->height; ++y) {
    for (int x = 0; x < frame->width; ++x) {
      if (!IsRed(frame->At(x, y))) continue;
      ++red;
      // Tests the pixel's centre with a margin of 1.5 pixels around the bounds: with low.x at 100,
      // column 98 still counts as inside and column 97 does not.
      const bool inside = x + 0.5f >= low.x - 1.5f && x + 0.5f <= high.x + 1.5f && y + 0.5f >= low.y - 1.5f &&
                          y + 0.5f <= high.y + 1.5f;
      redOutside += !inside;
    }
  }
  EXPECT_GT(red, int((high.x - low.x) * (high.y - low.y) * 0.4f)) << "the box fills much of its projected bounds";
  EXPECT_EQ(redOutside, 0) << "red only where the box projects";
  std::filesystem::remove(shot);
}

}  // namespace
