#pragma once
// The scene's light: one directional light plus a flat ambient term (Lambert shading).
#include <glm/vec3.hpp>

#include "engine/render/RenderTypes.h"

namespace platform::render {

struct Lighting {
  glm::vec3 direction{-0.3f, -1.0f, 0.45f};  ///< direction the light travels, world frame (need not be unit)
  Color color{1.0f, 0.96f, 0.9f, 1.0f};      ///< light colour (RGB)
  float intensity = 1.0f;                     ///< multiplier on `color`
  Color ambient{0.38f, 0.40f, 0.45f, 1.0f};  ///< light reaching every surface (RGB)
};

}  // namespace platform::render
