#pragma once
// The main camera, in the engine's frame: Y up, Z forward, X right, left-handed (a positive yaw about +Y
// turns from +Z towards +X). The view matrix mirrors Z so the result fits OpenGL's right-handed clip space.
#include <optional>

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderTypes.h"

namespace platform::render {

/// The backdrop behind the scene: a gradient from the horizon up to the zenith, a low range of distant
/// hills just above the horizon, and distance fog that fades far surfaces into the horizon colour, so
/// the ground meets the sky without an edge. The horizon follows the camera's view direction.
struct Sky {
  bool enabled = false;                      ///< off: the frame is cleared to the camera's clear colour
  Color zenith{0.28f, 0.52f, 0.88f, 1.0f};   ///< straight up
  Color horizon{0.78f, 0.87f, 0.95f, 1.0f};  ///< at eye level; also the fog colour
  Color hills{0.52f, 0.66f, 0.72f, 1.0f};    ///< distant hills (drawn hazed towards the horizon colour)
  float fogStart = 60.0f;                    ///< world units from the camera where fog begins
  float fogEnd = 150.0f;                     ///< world units where a surface is all fog (> fogStart)
};

struct Camera {
  glm::vec3 position{0.0f};                 ///< world units
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< identity looks along +Z with +Y up
  float verticalFovDegrees = 60.0f;         ///< full vertical field of view
  float minHorizontalFovDegrees = 0.0f;     ///< on narrow screens the vertical view widens to keep this much across
  /// Share of that widening that goes below the view's centre: 0.5 splits it evenly, 1 puts it all
  /// below, so a portrait screen shows more ground near the camera instead of more sky.
  float wideningBelow = 0.5f;
  float nearClip = 0.3f;                    ///< world units, > 0
  float farClip = 1000.0f;                  ///< world units, > nearClip
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< background where there is no sky
  Sky sky;
};

/// World to OpenGL eye space (right-handed, looking along -Z).
glm::mat4 ViewMatrix(const Camera& camera);
/// How far the camera draws: its far clip, or nearer where fog hides everything beyond. The far plane
/// is planar and fog radial, so whatever it cuts off was all fog: the sky there shows the same colour.
float DrawDistance(const Camera& camera);
/// Eye space to clip space, out to DrawDistance; `aspect` = viewport width / height.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
/// Pixel position (origin top-left, y down) of `worldPoint` in a viewport of `viewportPixels`;
/// nothing when the point is behind the camera or outside the near/far range.
std::optional<glm::vec2> WorldToScreen(const Camera& camera, glm::ivec2 viewportPixels, glm::vec3 worldPoint);
/// The pixel rectangle (x, y, width, height; origin top-left) that the unit cube at `model` (corners at
/// ±0.5, as the box mesh is) covers in a viewport of `viewportPixels`, not cut to the viewport; nothing
/// when a corner is behind the camera or outside the near/far range.
std::optional<glm::vec4> ProjectedBox(const Camera& camera, glm::ivec2 viewportPixels, const glm::mat4& model);

}  // namespace platform::render
