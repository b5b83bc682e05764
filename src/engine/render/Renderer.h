#pragma once
// The renderer: retained 3D instances and world text, the camera and light, and the per-frame screen
// layer, drawn through a backend (OpenGL, or headless for tests and machines without a display).
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/InstanceBatches.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/WorldTexts.h"

namespace platform::render {

/// What the last frame cost.
struct FrameStats {
  int drawCalls = 0;                 ///< every draw call: instanced batches plus the screen layer
  int batchDrawCalls = 0;            ///< instanced draws, one per non-empty batch
  int screenDrawCalls = 0;           ///< screen layer draws
  size_t instancesDrawn = 0;         ///< visible instances, glyphs of world text included
  size_t instanceBytesUploaded = 0;  ///< instance data written to the GPU
  int instanceWrites = 0;            ///< separate buffer writes those bytes took
};

class Renderer {
public:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Adds a visible instance of `mesh` drawn with `material`; `model` maps object to world (engine frame).
  InstanceId AddInstance(MeshRef mesh, MaterialRef material, const glm::mat4& model, Color tint = Color(1.0f));
  /// The instance setters return false and change nothing for an empty or stale id.
  bool SetInstanceTransform(InstanceId id, const glm::mat4& model);
  bool SetInstanceTint(InstanceId id, Color tint);
  bool SetInstanceVisible(InstanceId id, bool visible);
  /// Draws the instance with `material` from now on (the scene layer passes a clone to change one object).
  bool SetInstanceMaterial(InstanceId id, MaterialRef material);
  bool RemoveInstance(InstanceId id);
  /// The camera-facing quads drawn with (`mesh`, `material`) that the caller rewrites whole every frame:
  /// cheaper than an instance each when everything changes anyway. Uploaded in one write per frame; not
  /// counted in InstanceCount().
  std::vector<ParticleQuad>& StreamParticles(const MeshRef& mesh, const MaterialRef& material) {
    return instances_.Stream(mesh, material);
  }
  /// Live instances, including hidden ones and world-text glyphs.
  size_t InstanceCount() const { return instances_.Count(); }

  /// World text; see WorldTexts.
  WorldTexts& Texts() { return texts_; }

  void SetCamera(const Camera& camera) { camera_ = camera; }
  const Camera& GetCamera() const { return camera_; }
  void SetLighting(const Lighting& lighting) { lighting_ = lighting; }
  const Lighting& GetLighting() const { return lighting_; }

  /// This frame's 2D items; emptied after each frame.
  ScreenLayer& Screen() { return screen_; }

  /// Uploads what changed and draws the frame: opaque batches, the sky, transparent batches, then the
  /// screen layer. Draws nothing while the device is lost; after the backend rebuilt itself every batch
  /// goes up again whole.
  void RenderFrame();
  const FrameStats& LastFrame() const { return stats_; }
  /// Frame size in pixels.
  glm::ivec2 ViewportSize() const { return backend_->ViewportSize(); }
  /// Batches with at least one instance, visible or hidden.
  size_t BatchCount() const { return instances_.Batches().size(); }

  /// The pixels of the frame just drawn (call before the window presents it); nothing when headless.
  std::optional<Image> ReadFrame() { return backend_->ReadFrame(); }
  /// ReadFrame written as a PNG; false (logged) when there is no frame or the file cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file);

private:
  void DrawBatches(bool transparent);

  std::unique_ptr<RenderBackend> backend_;  // first in, last out: GPU objects below die before it
  InstanceBatches instances_;
  WorldTexts texts_{instances_};
  ScreenLayer screen_;
  Camera camera_;
  Lighting lighting_;
  FrameStats stats_;
};

/// A renderer that draws nothing and records what it would draw, with a frame of `viewport` pixels.
std::unique_ptr<Renderer> MakeHeadlessRenderer(glm::ivec2 viewport = {1280, 720});

}  // namespace platform::render
