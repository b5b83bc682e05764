#pragma once
// What a backend does for the renderer. The renderer keeps all scene state, batching and change
// tracking; a backend only stores instance data, draws, and reads pixels back. The OpenGL backend
// does it on the GPU, the headless one records it.
#include <memory>
#include <optional>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ScreenLayer.h"

namespace platform::render {

/// Per-instance data as stored on the GPU.
struct InstanceData {
  glm::mat4 model{1.0f};             ///< object to world, engine frame
  Color tint{1.0f};                  ///< multiplies the material colour
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< mesh UVs map to (xy + uv * zw): glyphs pick their atlas cell
};

/// One camera-facing quad as stored on the GPU: a third of an InstanceData, since every particle is
/// rewritten every frame and the upload is what a full scene of them waits on. The GPU expands it with
/// the frame's facing into the matrix ParticleModel gives.
struct ParticleQuad {
  glm::vec3 position{0.0f};  ///< centre, world frame
  float size = 1.0f;         ///< width and height
  Color tint{1.0f};          ///< multiplies the material colour
};
static_assert(sizeof(ParticleQuad) == 32);

/// The object-to-world matrix a particle quad is drawn with: the camera's turn (`facing`) scaled by the
/// size, placed at the centre.
inline glm::mat4 ParticleModel(const glm::mat4& facing, const ParticleQuad& quad) {
  return glm::mat4(facing[0] * quad.size, facing[1] * quad.size, facing[2] * quad.size, glm::vec4(quad.position, 1.0f));
}

/// GPU storage of one batch's elements (instances or particle quads), for one mesh.
template <typename Element>
class ElementBuffer {
public:
  virtual ~ElementBuffer() = default;
  /// Elements it can hold.
  virtual size_t Capacity() const = 0;
  /// Reallocates for `count` elements; the previous contents are lost.
  virtual void Reserve(size_t count) = 0;
  /// Writes `data` to elements first .. first + data.size() - 1 (must lie within the capacity).
  virtual void Write(size_t first, std::span<const Element> data) = 0;
};
using InstanceBuffer = ElementBuffer<InstanceData>;
using ParticleBuffer = ElementBuffer<ParticleQuad>;

/// Camera and light for one frame.
struct FrameView {
  glm::mat4 view{1.0f};         ///< world to GL eye space
  glm::mat4 projection{1.0f};   ///< eye to clip space
  Lighting lighting;
  Color clearColor{0.0f};
  Sky sky;                      ///< drawn behind the scene and fogging it when enabled
  glm::vec3 eye{0.0f};          ///< camera position, world frame (fog distances)
  glm::mat4 facing{1.0f};       ///< the camera's turn, which particle quads take
};

/// Whether the GPU kept what the backend made: a browser may take the context away and later give a
/// fresh, empty one back.
enum class DeviceState {
  Ready,    ///< as before
  Lost,     ///< nothing can be drawn now
  Rebuilt,  ///< a new context: the backend made its own objects again; every instance buffer it made
            ///< before is dead and must be made again and filled
};

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  /// Asked at the start of each frame, before anything is uploaded.
  virtual DeviceState CheckDevice() { return DeviceState::Ready; }
  /// Size of the frame in pixels.
  virtual glm::ivec2 ViewportSize() const = 0;
  /// A new, empty instance buffer for instances of `mesh`.
  virtual std::unique_ptr<InstanceBuffer> MakeInstanceBuffer(const MeshRef& mesh) = 0;
  /// Clears the frame and sets the camera, light and sky.
  virtual void BeginFrame(const FrameView& view) = 0;
  /// One instanced draw of the first `count` instances in `instances` (made for `mesh`).
  virtual void DrawInstances(const Mesh& mesh, const Material& material, const InstanceBuffer& instances,
                             size_t count) = 0;
  /// A new, empty buffer of particle quads drawn as `mesh`.
  virtual std::unique_ptr<ParticleBuffer> MakeParticleBuffer(const MeshRef& mesh) = 0;
  /// One instanced draw of the first `count` quads in `quads`, each expanded as ParticleModel does.
  virtual void DrawParticles(const Mesh& mesh, const Material& material, const ParticleBuffer& quads, size_t count) = 0;
  /// Fills what the opaque batches left uncovered with the frame's sky (nothing when it has none);
  /// called between the opaque and the transparent batches, so only the pixels that show it pay for it.
  virtual void DrawBackdrop() {}
  /// Draws the screen layer over the scene with alpha blending.
  virtual void DrawScreen(const ScreenGeometry& geometry) = 0;
  /// Finishes the frame's drawing (the window presents it separately).
  virtual void EndFrame() = 0;
  /// The pixels of the frame just drawn, or nothing when the backend has none.
  virtual std::optional<Image> ReadFrame() = 0;
};

}  // namespace platform::render
