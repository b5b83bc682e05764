#pragma once
// The OpenGL 3.3 backend. Internal to the render folder: reach it through GlRenderer.h.
#include <array>
#include <memory>
#include <unordered_map>

#include "GlApi.h"
#include "GlShaders.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"

namespace platform::render::gl {

/// Counts the contexts the backend has drawn in. An object made in an earlier one is gone with it and is
/// never deleted: the names may already belong to objects of the new context.
class ContextGeneration {
public:
  ContextGeneration() : current_(std::make_shared<int>(0)) {}
  /// A token for an object made now.
  struct Birth {
    std::shared_ptr<const int> current;
    int born;
    bool Alive() const { return *current == born; }
  };
  Birth Now() const { return {current_, *current_}; }
  void Next() { ++*current_; }

private:
  std::shared_ptr<int> current_;
};

/// A mesh's vertex and index buffers, shared by every batch drawing the mesh.
struct GpuMesh {
  explicit GpuMesh(ContextGeneration::Birth made) : birth(std::move(made)) {}
  ContextGeneration::Birth birth;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  ~GpuMesh();
};

class GlBackend final : public RenderBackend {
public:
  /// Builds the shaders in `window`'s current context; check Ready() afterwards.
  explicit GlBackend(Window& window);
  ~GlBackend() override;
  bool Ready() const { return meshPrograms_[0].program != 0 && screenProgram_ != 0 && skyProgram_ != 0; }

  glm::ivec2 ViewportSize() const override { return window_.SizePixels(); }
  DeviceState CheckDevice() override;
  std::unique_ptr<InstanceBuffer> MakeInstanceBuffer(const MeshRef& mesh) override;
  void BeginFrame(const FrameView& view) override;
  void DrawInstances(const Mesh& mesh, const Material& material, const InstanceBuffer& instances, size_t count) override;
  std::unique_ptr<ParticleBuffer> MakeParticleBuffer(const MeshRef& mesh) override;
  void DrawParticles(const Mesh& mesh, const Material& material, const ParticleBuffer& quads, size_t count) override;
  void DrawBackdrop() override;
  void DrawScreen(const ScreenGeometry& geometry) override;
  void EndFrame() override;
  std::optional<Image> ReadFrame() override;

private:
  struct MeshUniforms {
    GLint viewProjection, uvOffset, uvTiling, texture, color, emission, unlit, toLight, lightColor, ambient;
    GLint eye, fogColor, fogRange, facing;
  };
  /// One variant of the mesh program, built when a material first needs it.
  struct MeshProgram {
    GLuint program = 0;
    MeshUniforms uniforms{};
    uint64_t viewFrame = 0;  ///< the frame whose view uniforms it holds
  };
  struct SkyUniforms {
    GLint inverseViewProjection, eye, zenith, horizon, hills;
  };
  struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint name = 0;
  };

  void MakeObjects();
  void DeleteObjects();
  std::shared_ptr<GpuMesh> MeshBuffers(const MeshRef& mesh);
  GLuint TextureName(const TextureRef& texture);
  void UseBlending(bool transparent);
  /// Sets up the program, texture and uniforms `material` draws with; false when its program cannot be built.
  bool UseMaterial(const Material& material, bool particles);
  /// Makes the variant current, building it and giving it this frame's view first when needed.
  const MeshUniforms* UseMeshProgram(MeshVariant variant);
  void SetViewUniforms(const MeshUniforms& uniforms) const;

  Window& window_;
  ContextGeneration generation_;
  int restoresSeen_ = 0;
  std::array<MeshProgram, kMeshVariants> meshPrograms_{};
  GLuint currentProgram_ = 0;
  uint64_t frame_ = 0;
  GLuint screenProgram_ = 0;
  GLuint skyProgram_ = 0;
  GLuint skyVao_ = 0;
  SkyUniforms sky_{};
  GLint screenViewport_ = -1, screenTexture_ = -1;
  GLuint screenVao_ = 0, screenVertices_ = 0;
  size_t screenCapacity_ = 0;  // vertices
  GLuint white_ = 0;
  std::unordered_map<uint64_t, std::weak_ptr<GpuMesh>> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  glm::ivec2 viewport_{0};
  FrameView view_{};
  bool transparentState_ = false;
  bool reportedError_ = false;
  int framesToErrorCheck_ = 0;  // frames left until EndFrame asks the context for its error flag
};

}  // namespace platform::render::gl
