#pragma once
// Camera-facing quads that change every frame (particles), written into the frame's quad stream by
// whoever simulates them, so the render folder needs no knowledge of the simulation.
#include "engine/base/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/scene/MeshRenderer.h"

#include <vector>

namespace platform::render {

/// Appends one camera-facing quad per call to the frame's quad stream.
class BillboardWriter {
public:
  explicit BillboardWriter(std::vector<ParticleQuad>& quads) : quads_(quads) {}

  /// A quad centred at `position` (world frame), `size` units wide and high, tinted `color`; it is turned
  /// to face the camera when drawn.
  void Add(const Vec3& position, float size, const platform::Color& color) {
    quads_.push_back({position, size, ToRender(color)});
  }

private:
  std::vector<ParticleQuad>& quads_;
};

/// Writes the billboards of the frame, in the order they are to be drawn.
class BillboardSource {
public:
  virtual ~BillboardSource() = default;
  virtual void Collect(BillboardWriter& out) = 0;
};

}  // namespace platform::render
