#include <cmath>
#include <optional>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"

namespace platform::render {
namespace {

constexpr glm::ivec2 kViewport{640, 360};
const glm::vec2 kCenter{320, 180};

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

TEST(Camera, EngineFrameIsLeftHandedOnScreen) {
  const Camera camera;  // at the origin, looking along +Z
  const std::optional<glm::vec2> ahead = WorldToScreen(camera, kViewport, {0, 0, 5});
  const std::optional<glm::vec2> right = WorldToScreen(camera, kViewport, {1, 0, 5});
  const std::optional<glm::vec2> up = WorldToScreen(camera, kViewport, {0, 1, 5});
  ASSERT_TRUE(ahead && right && up);
  EXPECT_NEAR(ahead->x, kCenter.x, 1e-3);
  EXPECT_NEAR(ahead->y, kCenter.y, 1e-3);
  EXPECT_GT(right->x, kCenter.x + 10) << "+X is on the right";
  EXPECT_NEAR(right->y, kCenter.y, 1e-3);
  EXPECT_LT(up->y, kCenter.y - 10) << "+Y is at the top (pixel rows grow downwards)";
  EXPECT_FALSE(WorldToScreen(camera, kViewport, {0, 0, -5})) << "behind the camera";
  EXPECT_FALSE(WorldToScreen(camera, kViewport, {0, 0, 0.1f})) << "nearer than the near clip";
}

TEST(Camera, RotationsTurnTheViewTheEngineWay) {
  struct Case {
    const char* what;
    glm::quat rotation;
    glm::vec3 nowAtCenter;
  };
  const Case cases[] = {
      {"positive yaw turns right, towards +X", Yaw(90), {5, 0, 0}},
      {"negative yaw turns left", Yaw(-90), {-5, 0, 0}},
      {"positive pitch looks down", Pitch(45), {0, -5, 5}},
      {"half a turn looks back", Yaw(180), {0, 0, -5}},
  };
  for (const Case& c : cases) {
    Camera camera;
    camera.position = {0, 0, 0};
    camera.rotation = c.rotation;
    const std::optional<glm::vec2> p = WorldToScreen(camera, kViewport, c.nowAtCenter);
    ASSERT_TRUE(p) << c.what;
    EXPECT_NEAR(p->x, kCenter.x, 1e-2) << c.what;
    EXPECT_NEAR(p->y, kCenter.y, 1e-2) << c.what;
  }
  // Turned to face +X, the old forward (+Z) is now on the left.
  Camera turned;
  turned.rotation = Yaw(90);
  const std::optional<glm::vec2> oldForward = WorldToScreen(turned, kViewport, {5, 0, 1});
  ASSERT_TRUE(oldForward);
  EXPECT_LT(oldForward->x, kCenter.x);
}

TEST(Camera, FieldOfViewIsVerticalAndAspectWidensTheView) {
  Camera camera;
  camera.verticalFovDegrees = 90;
  // At 45 degrees above the axis the point sits on the top edge, whatever the width.
  for (glm::ivec2 viewport : {glm::ivec2{640, 360}, glm::ivec2{360, 360}}) {
    const std::optional<glm::vec2> edge = WorldToScreen(camera, viewport, {0, 5, 5});
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->y, 0.0f, 1e-3);
  }
  const std::optional<glm::vec2> wide = WorldToScreen(camera, {640, 360}, {5, 0, 5});
  ASSERT_TRUE(wide);
  EXPECT_NEAR(wide->x, 320 + 180, 1e-2) << "horizontal extent follows the aspect ratio";
}

TEST(Camera, ANarrowScreenWidensTheViewWhereWideningBelowSays) {
  // 90 degrees across kept on a screen half as wide as tall: the view spans tan 45 / 0.5 = 2 up and down
  // from the axis in all. The point 1 above the axis at distance 1 marks where the top edge sits.
  constexpr glm::ivec2 kPortrait{360, 720};
  struct Case {
    float below;
    float topEdgeY;  // pixel row of the point (0, 1, 1); 0 when it is the top edge
  };
  const Case cases[] = {
      {0.5f, 180},  // evenly: the view reaches 2 above the axis, the point sits a quarter down
      {1.0f, 0},    // all below: the top edge stays where the vertical 90 degrees put it
      {0.0f, 360},  // all above: 3 above, 1 below; the point sits half way down
      {7.0f, 0},    // out of range: taken as 1
  };
  for (const Case& c : cases) {
    Camera camera;
    camera.verticalFovDegrees = 90;
    camera.minHorizontalFovDegrees = 90;
    camera.wideningBelow = c.below;
    const std::optional<glm::vec2> mark = WorldToScreen(camera, kPortrait, {0, 1, 1});
    const std::optional<glm::vec2> right = WorldToScreen(camera, kPortrait, {1, 0, 1});
    ASSERT_TRUE(mark && right) << c.below;
    EXPECT_NEAR(mark->y, c.topEdgeY, 0.05f) << "share below " << c.below;
    EXPECT_NEAR(right->x, 360, 0.05f) << "the width across stays 90 degrees, share below " << c.below;
  }
  Camera wide;
  wide.verticalFovDegrees = 90;
  wide.minHorizontalFovDegrees = 90;
  wide.wideningBelow = 1;
  EXPECT_NEAR(WorldToScreen(wide, kViewport, {0, 1, 1})->y, 0, 0.05f) << "a wide screen does not widen";
  EXPECT_NEAR(WorldToScreen(wide, kViewport, {0, 0, 1})->y, kCenter.y, 0.05f);
}

TEST(Camera, OutwardFacesTurnClockwiseOnScreen) {
  // The GL backend culls with clockwise front faces; this pins the reason. A triangle whose
  // cross(b - a, c - a) points at the camera must come out clockwise in pixel space (y down means
  // a negative signed area here corresponds to clockwise as seen on a y-up screen).
  Camera camera;
  const glm::vec3 a{0, 0, 5}, b{0, 1, 5}, c{1, 0, 5};
  ASSERT_LT(glm::cross(b - a, c - a).z, 0.0f) << "faces the camera at the origin";
  const glm::vec2 pa = *WorldToScreen(camera, kViewport, a), pb = *WorldToScreen(camera, kViewport, b),
                  pc = *WorldToScreen(camera, kViewport, c);
  const float signedAreaYUp = (pb.x - pa.x) * (-(pc.y - pa.y)) - (-(pb.y - pa.y)) * (pc.x - pa.x);
  EXPECT_LT(signedAreaYUp, 0.0f) << "clockwise on a y-up screen";
}

}  // namespace
}  // namespace platform::render
