#pragma once
// Small value types shared by the whole renderer.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform::render {

/// Linear RGBA colour, each channel 0..1.
using Color = glm::vec4;

/// Axis-aligned rectangle in pixels (screen layer: origin top-left, y down) or in texture space (0..1).
struct Rect {
  float x = 0;       ///< left edge
  float y = 0;       ///< top edge
  float width = 0;   ///< extent to the right
  float height = 0;  ///< extent downwards

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform::render
