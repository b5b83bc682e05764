#pragma once
// A backend without a GPU: it keeps a CPU copy of every instance buffer, exactly as the uploads left
// it, and records each frame's draws, so tests can check what a real backend would have drawn.
#include <span>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace platform::render {

/// One recorded instanced draw.
struct DrawRecord {
  std::string mesh;                       ///< mesh name
  std::string material;                   ///< material name
  std::span<const InstanceData> instances;  ///< the buffer contents drawn; valid until the next frame's uploads
  std::span<const ParticleQuad> particles;  ///< the same for a draw of particle quads (then `instances` is empty)
};

class HeadlessBackend final : public RenderBackend {
public:
  explicit HeadlessBackend(glm::ivec2 viewport) : viewport_(viewport) {}

  glm::ivec2 ViewportSize() const override { return viewport_; }
  DeviceState CheckDevice() override;
  std::unique_ptr<InstanceBuffer> MakeInstanceBuffer(const MeshRef& mesh) override;
  void BeginFrame(const FrameView& view) override;
  void DrawInstances(const Mesh& mesh, const Material& material, const InstanceBuffer& instances, size_t count) override;
  std::unique_ptr<ParticleBuffer> MakeParticleBuffer(const MeshRef& mesh) override;
  void DrawParticles(const Mesh& mesh, const Material& material, const ParticleBuffer& quads, size_t count) override;
  void DrawScreen(const ScreenGeometry& geometry) override;
  void EndFrame() override {}
  std::optional<Image> ReadFrame() override { return std::nullopt; }

  /// The last frame's instanced draws, in order.
  const std::vector<DrawRecord>& Draws() const { return draws_; }
  /// The last frame's screen layer.
  const ScreenGeometry& Screen() const { return screen_; }
  /// Camera and light of the last frame.
  const FrameView& View() const { return view_; }
  /// Acts out a browser's context loss and restore: while lost no frame is drawn; after a restore the
  /// buffers made before stop keeping what is written to them.
  void LoseDevice() { lost_ = true; }
  void RestoreDevice();

private:
  glm::ivec2 viewport_;
  bool lost_ = false;
  bool restored_ = false;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
  FrameView view_;
  std::vector<DrawRecord> draws_;
  ScreenGeometry screen_;
};

}  // namespace platform::render
