#pragma once
// The main camera, in the engine's frame: Y up, Z forward, X right, left-handed (a positive yaw about +Y
// turns from +Z towards +X). The view matrix mirrors Z so the result fits OpenGL's right-handed clip space.
#include <optional>

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/RenderTypes.h"

namespace platform::render {

struct Camera {
  glm::vec3 position{0.0f};                 ///< world units
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< identity looks along +Z with +Y up
  float verticalFovDegrees = 60.0f;         ///< full vertical field of view
  float nearClip = 0.3f;                    ///< world units, > 0
  float farClip = 1000.0f;                  ///< world units, > nearClip
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< background
};

/// World to OpenGL eye space (right-handed, looking along -Z).
glm::mat4 ViewMatrix(const Camera& camera);
/// Eye space to clip space; `aspect` = viewport width / height.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
/// Pixel position (origin top-left, y down) of `worldPoint` in a viewport of `viewportPixels`;
/// nothing when the point is behind the camera or outside the near/far range.
std::optional<glm::vec2> WorldToScreen(const Camera& camera, glm::ivec2 viewportPixels, glm::vec3 worldPoint);

}  // namespace platform::render
