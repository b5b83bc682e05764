#pragma once
// Camera-facing quads that change every frame (particles), written into the frame's quad stream by
// whoever simulates them, so the render folder needs no knowledge of the simulation.
#include "platform/core/Math.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/scene/MeshRenderer.h"

#include <vector>

#include <glm/mat4x4.hpp>

namespace platform::render {

/// Appends one camera-facing quad per call to the frame's quad stream.
class BillboardWriter {
public:
  /// `facing`: the camera's turn, as a matrix.
  BillboardWriter(const glm::mat4& facing, std::vector<InstanceData>& quads) : facing_(facing), quads_(quads) {}

  /// A quad centred at `position` (world frame), `size` units wide and high, tinted `color`.
  void Add(const Vec3& position, float size, const platform::Color& color) {
    // The camera's turn scaled by the size, placed at the centre: what translate, turn and scale make.
    glm::mat4 model(facing_[0] * size, facing_[1] * size, facing_[2] * size, glm::vec4(position, 1.0f));
    quads_.push_back({model, ToRender(color)});
  }

private:
  glm::mat4 facing_;
  std::vector<InstanceData>& quads_;
};

/// Writes the billboards of the frame, in the order they are to be drawn.
class BillboardSource {
public:
  virtual ~BillboardSource() = default;
  virtual void Collect(BillboardWriter& out) = 0;
};

}  // namespace platform::render
