/*
 * Turns a camera into view and projection matrices and uses the same pair to place world points on
 * the screen, so overlay positions match what is drawn with them. ProjectionMatrix takes its far
 * plane from DrawDistance, WorldToScreen combines both matrices, and ProjectedBox sends a cube's
 * corners through WorldToScreen. Nothing is kept between calls.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace platform::render {

glm::mat4 ViewMatrix(const Camera& camera) {
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  // The engine's eye space looks along +Z; OpenGL's looks along -Z. Mirroring Z swaps them (and the
  // on-screen winding of every triangle, which the GL backend's front-face setting accounts for).
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  const float far = DrawDistance(camera);
  const float vertical = glm::radians(camera.verticalFovDegrees);
  if (camera.minHorizontalFovDegrees <= 0 || aspect <= 0) return glm::perspective(vertical, aspect, camera.nearClip, far);
  // Half heights of the view at unit distance: as set, and as widened to keep the width across.
  const float asSet = std::tan(vertical * 0.5f);
  const float keepsAcross = std::tan(glm::radians(camera.minHorizontalFovDegrees) * 0.5f) / aspect;
  // The outer max keeps the 75-degree cap from narrowing a view already set wider. With both
  // angles at 60 and aspect 0.5, asSet is 0.577 and widened 1.155; wideningBelow 1 then gives top
  // 0.577 and bottom 1.732, together still 2 * widened.
  const float widened = std::max(asSet, std::min(keepsAcross, std::tan(glm::radians(75.0f))));
  const float below = std::clamp(camera.wideningBelow, 0.0f, 1.0f) * 2 * (widened - asSet);
  const float top = asSet + 2 * (widened - asSet) - below;
  const float bottom = asSet + below;
  const float n = camera.nearClip;
  return glm::frustum(-widened * aspect * n, widened * aspect * n, -bottom * n, top * n, n, far);
}

float DrawDistance(const Camera& camera) {
  if (!camera.sky.enabled) return camera.farClip;
  return std::clamp(camera.sky.fogEnd, camera.nearClip + 1e-3f, camera.farClip);
}

std::optional<glm::vec2> WorldToScreen(const Camera& camera, glm::ivec2 viewportPixels, glm::vec3 worldPoint) {
  const float aspect = float(viewportPixels.x) / float(viewportPixels.y);
  const glm::vec4 clip = ProjectionMatrix(camera, aspect) * ViewMatrix(camera) * glm::vec4(worldPoint, 1.0f);
  // w is the distance ahead of the eye. Testing it before the divide avoids a zero divisor and
  // keeps points behind the eye from being mirrored into view.
  if (clip.w <= 0.0f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  if (ndc.z < -1.0f || ndc.z > 1.0f) return std::nullopt;
  return glm::vec2((ndc.x * 0.5f + 0.5f) * viewportPixels.x, (0.5f - ndc.y * 0.5f) * viewportPixels.y);
}

std::optional<glm::vec4> ProjectedBox(const Camera& camera, glm::ivec2 viewportPixels, const glm::mat4& model) {
  glm::vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of `corner` picks one axis's sign: 5 is binary 101, giving (0.5, -0.5, 0.5).
    const glm::vec4 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f, 1.0f};
    const std::optional<glm::vec2> p = WorldToScreen(camera, viewportPixels, glm::vec3(model * local));
    if (!p) return std::nullopt;
    low = glm::min(low, *p);
    high = glm::max(high, *p);
  }
  return glm::vec4(low, high - low);
}

}  // namespace platform::render
