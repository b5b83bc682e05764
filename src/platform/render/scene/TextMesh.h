#pragma once
// Text drawn in the 3D world at its object's transform (floating labels, the shop's stats).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace platform::render {

class TextMesh : public Component {
public:
  std::string text;
  platform::Color color{1, 1, 1, 1};
  /// Height of a line in world units.
  float characterSize = 0.5f;
  /// "left", "center" or "right".
  std::string anchor = "center";
};

/// A picture on a quad in the 3D world, tinted by `color`.
class SpriteRenderer : public Component {
public:
  /// A sprite name (assets/sprites/<name>.png) or empty for a plain quad.
  std::string sprite;
  platform::Color color{1, 1, 1, 1};
  Vec2 size{1, 1};
};

void RegisterRenderTypes();

}  // namespace platform::render
