#pragma once
// Camera-facing quads that change every frame (particles), handed to the render system by whoever
// simulates them, so the render folder needs no knowledge of the simulation.
#include "platform/core/Math.h"

#include <functional>
#include <span>

namespace platform::render {

/// One camera-facing quad, in the world frame.
struct Billboard {
  Vec3 position{0, 0, 0};        ///< centre, world units
  float size = 1;                ///< width and height, world units
  platform::Color color{1, 1, 1, 1};  ///< tint, alpha included
};

/// Reports groups of billboards (one per particle system) each frame.
class BillboardSource {
public:
  /// Receives one group: `key` names it while it lives (its quads are reused from frame to frame).
  using Sink = std::function<void(const void* key, std::span<const Billboard> billboards)>;

  virtual ~BillboardSource() = default;
  /// Passes every group to be drawn this frame to `sink`; a group not passed is no longer drawn.
  virtual void Collect(const Sink& sink) = 0;
};

}  // namespace platform::render
