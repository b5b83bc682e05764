#pragma once
// Text drawn in the 3D world at its object's transform (floating labels, the shop's stats), and
// pictures on quads. The render system picks up changes to their fields every frame.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

#include <string>

namespace platform::render {

/// 3D text facing -Z in its object's frame (readable from a camera looking along +Z).
class TextMesh : public Component {
public:
  std::string text;
  platform::Color color{1, 1, 1, 1};
  /// Height of a line in world units.
  float characterSize = 0.5f;
  /// "left", "center" or "right": which side of the text sits at the object's origin.
  std::string anchor = "center";

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
};

/// A picture on a quad in the 3D world, tinted by `color`; the quad faces -Z in its object's frame.
class SpriteRenderer : public Component {
public:
  /// A sprite name (assets/sprites/<name>.png) or empty for a plain quad.
  std::string sprite;
  platform::Color color{1, 1, 1, 1};
  /// Width and height of the quad in world units.
  Vec2 size{1, 1};

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
};

void RegisterRenderTypes();

}  // namespace platform::render
