// Draws a small scene with the real OpenGL backend and checks the picture. Needs a display: run it
// under a virtual one (xvfb-run -a); without one it skips.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Primitives.h"

namespace platform::render {
namespace {

constexpr glm::ivec2 kSize{320, 240};
const Rect kTextBox{8, 8, 120, 56};

// Judged mostly by ratio, so the darker faces of the lit box still count: (0.4, 0.1, 0.1) passes,
// while yellow (1, 1, 0) fails because its red is not over twice its green.
bool IsRed(Color c) { return c.r > 0.35f && c.r > 2 * c.g && c.r > 2 * c.b; }
// Tight limits leave out edge pixels blended with what lies behind; the counts below need only the
// solid strokes.
bool IsYellow(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.3f; }
bool IsGreen(Color c) { return c.g > 0.6f && c.r < 0.3f && c.b < 0.3f; }
bool IsGrey(Color c) {
  return c.r > 0.15f && c.r < 0.9f && std::abs(c.r - c.g) < 0.1f && std::abs(c.g - c.b) < 0.12f;
}

// Bounds of projected points, in pixels. It starts inside out, so the first Add sets both corners
// and an empty box contains nothing.
struct PixelBox {
  glm::vec2 low{1e9f}, high{-1e9f};
  void Add(glm::vec2 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  bool Contains(glm::vec2 p, float margin) const {
    return p.x >= low.x - margin && p.y >= low.y - margin && p.x <= high.x + margin && p.y <= high.y + margin;
  }
};

TEST(RenderSmoke, RedBoxOnGreyGroundWithScoreAndSign) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display; run under xvfb-run -a";
  std::unique_ptr<Window> window = Window::Open({.title = "render smoke", .size = kSize, .vsync = false});
  if (!window) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
  ASSERT_EQ(window->SizePixels(), kSize);
  std::unique_ptr<Renderer> renderer = MakeGlRenderer(*window);
  ASSERT_TRUE(renderer) << "the context works but the renderer does not start (see the log)";
  const FontRef font = Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf");
  ASSERT_TRUE(font);

  Camera camera;
  camera.position = {0, 4, -8};
  // The camera stands 4 up and 8 back, so the pitch is atan(4 / 8), about 26.6 degrees; a positive
  // turn about X tips the +Z view downwards.
  camera.rotation = glm::angleAxis(std::atan2(4.0f, 8.0f), glm::vec3(1, 0, 0));  // look down at the origin
  renderer->SetCamera(camera);

  MaterialRef ground = Material::Make("Ground");
  ground->SetColor(kColorProperty, {0.55f, 0.55f, 0.55f, 1});
  MaterialRef paint = Material::Make("Paint");
  paint->SetColor(kColorProperty, {1, 0, 0, 1});
  renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Plane), ground, glm::mat4(1.0f));
  // The scale applies first, then the move: the unit box becomes 2 units wide and spans y 0 to 2,
  // resting on the ground.
  const glm::mat4 boxModel = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1, 0}), glm::vec3(2));
  renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Box), paint, boxModel);
  // Above the box's top at y = 2, so green and red stay apart.
  const glm::vec3 signAt{0, 3.2f, 0};
  const float signSize = 1.2f;
  renderer->Texts().Add({.text = "GO", .font = font, .size = signSize, .color = {0, 1, 0, 1}},
                        glm::translate(glm::mat4(1.0f), signAt));

  const std::filesystem::path shot =
      std::filesystem::path(testing::TempDir()) / ("render_gl_smoke-" + std::to_string(getpid()) + ".png");
  std::optional<Image> frame;
  // The ground, box and sign are added once and must last through both frames, while the screen
  // text lasts one frame and is added again each time. The picture is saved before Present,
  // because OpenGL leaves the back buffer undefined after a swap.
  for (int i = 0; i < 2; ++i) {
    renderer->Screen().AddText({.text = "42", .font = font, .size = 48, .color = {1, 1, 0, 1}, .box = kTextBox});
    renderer->RenderFrame();
    if (i == 1) {
      ASSERT_TRUE(renderer->SaveScreenshot(shot));
    }
    window->Present();
  }
  EXPECT_EQ(renderer->LastFrame().batchDrawCalls, 3) << "ground, box, and the world text's glyphs";
  frame = LoadImageFile(shot);
  // Deleted before the checks, so a failing one leaves no file behind.
  std::filesystem::remove(shot);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width, kSize.x);

  PixelBox boxOnScreen;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose the sides in x, y and z: corner 5 is binary 101, giving
    // (0.5, -0.5, 0.5). The box is convex, so the bounds of its eight projected corners enclose
    // its whole picture.
    const glm::vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
    boxOnScreen.Add(*WorldToScreen(camera, kSize, glm::vec3(boxModel * glm::vec4(local, 1))));
  }
  const glm::vec2 boxCenter = *WorldToScreen(camera, kSize, {0, 1, 0});
  // Within the plane's half size of 5 and well outside the box's half size of 1.
  const glm::vec2 groundSpot = *WorldToScreen(camera, kSize, {3.5f, 0, 3.5f});
  EXPECT_TRUE(IsRed(frame->At(int(boxCenter.x), int(boxCenter.y)))) << "the box's centre";
  EXPECT_TRUE(IsGrey(frame->At(int(groundSpot.x), int(groundSpot.y)))) << "the ground beside the box";

  PixelBox signOnScreen;
  // The sign is centred on its anchor, so it reaches half its measured size, in world units, to
  // each side.
  const glm::vec2 signHalf = font->Measure("GO", signSize) / 2.0f;
  for (glm::vec2 corner : {-signHalf, signHalf, glm::vec2(-signHalf.x, signHalf.y), glm::vec2(signHalf.x, -signHalf.y)})
    signOnScreen.Add(*WorldToScreen(camera, kSize, signAt + glm::vec3(corner, 0)));

  int red = 0, redOutside = 0, yellow = 0, yellowOutside = 0, green = 0, greenOutside = 0, clear = 0;
  const Color clearColor = camera.clearColor;
  for (int y = 0; y < frame->height; ++y) {
    for (int x = 0; x < frame->width; ++x) {
      const Color c = frame->At(x, y);
      // A pixel's centre lies half a pixel in from its corner.
      const glm::vec2 p{x + 0.5f, y + 0.5f};
      // The margin of 1.5 pixels allows for rounding along the projected edges. The screen text
      // below gets none, as its rectangle is given in whole pixels.
      if (IsRed(c)) ++red, redOutside += !boxOnScreen.Contains(p, 1.5f);
      const bool inText = p.x >= kTextBox.x && p.y >= kTextBox.y && p.x <= kTextBox.Right() && p.y <= kTextBox.Bottom();
      if (IsYellow(c)) ++yellow, yellowOutside += !inText;
      if (IsGreen(c)) ++green, greenOutside += !signOnScreen.Contains(p, 1.5f);
      // Alpha is dropped; each colour channel may differ by 0.02, about 5 of 255 steps.
      if (glm::all(glm::lessThan(glm::abs(glm::vec3(c - clearColor)), glm::vec3(0.02f)))) ++clear;
    }
  }
  // The minimum counts show that each thing was drawn, and the zero counts outside that it is in
  // its place. An upside-down picture would fail, for instance, since the yellow text would leave
  // its rectangle at the top.
  const float boxArea = (boxOnScreen.high.x - boxOnScreen.low.x) * (boxOnScreen.high.y - boxOnScreen.low.y);
  EXPECT_GT(red, int(boxArea * 0.4f)) << "the box fills much of its projected bounds";
  EXPECT_EQ(redOutside, 0) << "red only where the box projects";
  EXPECT_GT(yellow, 150) << "the text is drawn";
  EXPECT_EQ(yellowOutside, 0) << "text only inside its rectangle";
  EXPECT_GT(green, 60) << "the world text is drawn, facing the camera";
  EXPECT_EQ(greenOutside, 0) << "world text only around its anchor";
  EXPECT_GT(clear, 1000) << "sky above the ground";
  EXPECT_LT(clear, kSize.x * kSize.y / 2) << "not blank: the ground covers the lower half";
}

}  // namespace
}  // namespace platform::render
