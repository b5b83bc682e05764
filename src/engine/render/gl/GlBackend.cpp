/*
 * Carries out the renderer's drawing in OpenGL. A frame runs from BeginFrame, which resets the
 * state and stores the view, through the scene, backdrop and screen draws to EndFrame, which frees
 * textures no longer held. Mesh programs, textures and mesh buffers are made on first use and
 * cached. The current program and blend mode are mirrored in members to skip repeated GL calls, so
 * code that changes either must keep its mirror true. After a context loss CheckDevice starts a
 * new generation and builds the basics again.
 */
#include "GlBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"
#include "GlShaders.h"

namespace platform::render::gl {
namespace {

constexpr GLenum kContextLost = 0x9242;  // WebGL's CONTEXT_LOST_WEBGL
constexpr int kFramesPerErrorCheck = 3600;  // a minute at 60 frames a second

// Records the buffer now bound to GL_ARRAY_BUFFER into the bound vertex array, so both must be
// bound first. A divisor of 0 steps per vertex, 1 steps once per instance.
void FloatAttribute(GLuint location, GLint components, GLsizei stride, size_t offset, GLuint divisor = 0) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, divisor);
}

// Where the instance shaders read each element's fields (the mesh's vertex attributes take 0 to 2).
void DescribeElements(const InstanceData*) {
  for (GLuint column = 0; column < 4; ++column)
    FloatAttribute(3 + column, 4, sizeof(InstanceData), offsetof(InstanceData, model) + column * sizeof(glm::vec4), 1);
  FloatAttribute(7, 4, sizeof(InstanceData), offsetof(InstanceData, tint), 1);
  FloatAttribute(8, 4, sizeof(InstanceData), offsetof(InstanceData, uvRect), 1);
}
void DescribeElements(const ParticleQuad*) {
  // One four-float attribute reads position and size together, which works only while size follows
  // directly. Tint shares location 7 with the instance layout; location 8 stays disabled here.
  static_assert(offsetof(ParticleQuad, size) == offsetof(ParticleQuad, position) + sizeof(glm::vec3));
  FloatAttribute(3, 4, sizeof(ParticleQuad), offsetof(ParticleQuad, position), 1);  // centre and size
  FloatAttribute(7, 4, sizeof(ParticleQuad), offsetof(ParticleQuad, tint), 1);
}

// A GPU array of per-instance elements joined to one mesh in a single vertex array. Capacity and
// positions count elements, not bytes. Holding the mesh by shared pointer keeps its buffers alive
// while this vertex array refers to them.
template <typename Element>
class GlElementBuffer final : public ElementBuffer<Element> {
public:
  GlElementBuffer(std::shared_ptr<GpuMesh> mesh, ContextGeneration::Birth birth)
      : mesh_(std::move(mesh)), birth_(std::move(birth)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, mesh_->vertices);
    FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    // The vertex array remembers the index buffer, so Draw need not bind it; it must stay bound
    // until the array is unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh_->indices);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    DescribeElements(static_cast<const Element*>(nullptr));
    glBindVertexArray(0);
  }
  ~GlElementBuffer() override {
    // In a restored context the same numbers may name new objects, so deleting them would destroy
    // somebody else's.
    if (!birth_.Alive()) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
  }

  size_t Capacity() const override { return capacity_; }
  // Replaces the storage and drops its contents, so everything must be written again. The buffer
  // keeps its name, so the vertex array stays valid.
  void Reserve(size_t count) override {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Element)), nullptr, GL_DYNAMIC_DRAW);
    capacity_ = count;
  }
  void Write(size_t first, std::span<const Element> data) override {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * sizeof(Element)), GLsizeiptr(data.size_bytes()), data.data());
  }
  // Leaves its vertex array bound, which is why MeshBuffers unbinds before it touches an index
  // buffer.
  void Draw(size_t count) const {
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, mesh_->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
  }

private:
  std::shared_ptr<GpuMesh> mesh_;
  ContextGeneration::Birth birth_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  size_t capacity_ = 0;
};

void SetSampling(const Sampling& sampling) {
  const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  const GLint magnify = sampling.smooth ? GL_LINEAR : GL_NEAREST;
  // Within the nearest mipmap level: blending two levels costs a software rasteriser about a sixth of a
  // run's frame for the ground alone, and shows no difference on the soft textures the game draws.
  const GLint minify = sampling.mipmaps ? (sampling.smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : magnify;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  // GL's default minifying filter wants mipmaps, and a texture without them would then be
  // incomplete, so the filter is set in either case.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
}

std::vector<uint8_t> WhiteWithAlpha(const std::vector<uint8_t>& alpha) {
  std::vector<uint8_t> rgba(alpha.size() * 4, 255);
  for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  return rgba;
}

GLuint UploadTexture(const Image& image, const Sampling& sampling) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // One-channel images read as white with the channel as alpha: masks and distance fields alike. They
  // are widened here because WebGL has no texture swizzle.
  const std::vector<uint8_t> widened = image.channels == 1 ? WhiteWithAlpha(image.pixels) : std::vector<uint8_t>{};
  // Any channel count other than 1 is passed on as RGBA, so such an image must have four.
  const uint8_t* pixels = image.channels == 1 ? widened.data() : image.pixels.data();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  SetSampling(sampling);
  if (sampling.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return name;
}

}  // namespace

GpuMesh::~GpuMesh() {
  if (!birth.Alive()) return;
  glDeleteBuffers(1, &vertices);
  glDeleteBuffers(1, &indices);
}

// Taking the restore count now keeps CheckDevice from treating earlier restores as new. With too
// old a context no objects are made, and MakeGlRenderer's Ready test turns that into null.
GlBackend::GlBackend(Window& window) : window_(window), restoresSeen_(window.ContextRestores()) {
  if (window.ShaderHeader().empty()) {
    log::Error("renderer: the OpenGL context is older than 3.3");
    return;
  }
  MakeObjects();
}

GlBackend::~GlBackend() {
  if (!window_.ContextLost()) DeleteObjects();
}

// Everything the backend owns in the context: the programs, the sky's and the screen layer's arrays,
// the white texture; textures, meshes and the other mesh program variants follow on first use.
void GlBackend::MakeObjects() {
  UseMeshProgram({});  // the plainest variant: if it builds, the others do
  screenProgram_ = BuildScreenProgram(window_.ShaderHeader());
  skyProgram_ = BuildSkyProgram(window_.ShaderHeader());
  if (!Ready()) return;
  auto atSky = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
  sky_ = {atSky("uInverseViewProjection"), atSky("uEye"), atSky("uZenith"), atSky("uHorizon"), atSky("uHills")};
  // Stays without attributes: the sky draws without vertex data, but a core context still needs a
  // vertex array bound.
  glGenVertexArrays(1, &skyVao_);
  screenViewport_ = glGetUniformLocation(screenProgram_, "uViewport");
  screenTexture_ = glGetUniformLocation(screenProgram_, "uTexture");

  glGenVertexArrays(1, &screenVao_);
  glGenBuffers(1, &screenVertices_);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVertices_);
  FloatAttribute(0, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, position));
  FloatAttribute(1, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, uv));
  FloatAttribute(2, 4, sizeof(ScreenVertex), offsetof(ScreenVertex, color));
  FloatAttribute(3, 1, sizeof(ScreenVertex), offsetof(ScreenVertex, fill));
  glBindVertexArray(0);

  // Stands in for a missing texture in screen draws, so shapes with and without a texture run the
  // same shader.
  white_ = UploadTexture(Image::Filled(1, 1, 4, Color(1.0f)), Sampling{.smooth = false, .repeat = true, .mipmaps = false});
}

void GlBackend::DeleteObjects() {
  for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.name);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &screenVertices_);
  glDeleteVertexArrays(1, &screenVao_);
  glDeleteVertexArrays(1, &skyVao_);
  for (const MeshProgram& mesh : meshPrograms_) glDeleteProgram(mesh.program);
  glDeleteProgram(screenProgram_);
  glDeleteProgram(skyProgram_);
}

// Compares restore counts, so a loss and return between two calls is still noticed. Rebuilt means
// that instance and particle buffers made earlier are dead and have to be made again.
DeviceState GlBackend::CheckDevice() {
  if (window_.ContextLost()) return DeviceState::Lost;
  if (window_.ContextRestores() == restoresSeen_) return DeviceState::Ready;
  // A fresh context: the old names mean nothing in it, so they are forgotten, not deleted.
  restoresSeen_ = window_.ContextRestores();
  // Ends the life of the births handed out so far, so their owners skip deletion.
  generation_.Next();
  meshPrograms_ = {};
  currentProgram_ = 0;
  textures_.clear();
  meshes_.clear();
  // The new screen buffer has no storage, so the next DrawScreen must allocate.
  screenCapacity_ = 0;
  transparentState_ = false;
  // GL can hold several error flags; leftovers of the lost context would otherwise be reported by
  // EndFrame.
  while (glGetError() != GL_NO_ERROR) {
  }
  MakeObjects();
  if (!Ready()) log::Error("renderer: the shaders could not be built again in the restored context");
  return DeviceState::Rebuilt;
}

// The map holds weak references, so the buffers last only as long as some element buffer shares
// them; a later request for the same mesh uploads it again.
std::shared_ptr<GpuMesh> GlBackend::MeshBuffers(const MeshRef& mesh) {
  if (auto existing = meshes_[mesh->Id()].lock()) return existing;
  auto gpu = std::make_shared<GpuMesh>(generation_.Now());
  glGenBuffers(1, &gpu->vertices);
  glGenBuffers(1, &gpu->indices);
  // Binding an index buffer changes the bound vertex array, so without this the last drawn batch
  // would get this mesh's indices.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->Vertices().size() * sizeof(Vertex)), mesh->Vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->Indices().size() * sizeof(uint32_t)), mesh->Indices().data(),
               GL_STATIC_DRAW);
  gpu->indexCount = GLsizei(mesh->Indices().size());
  meshes_[mesh->Id()] = gpu;
  return gpu;
}

GLuint GlBackend::TextureName(const TextureRef& texture) {
  if (!texture) return white_;
  GpuTexture& entry = textures_[texture->Id()];
  // On first use, Pixels runs a made texture's maker here. The entry keeps only a weak source, so
  // caching does not keep the texture alive.
  if (!entry.name) {
    entry.source = texture;
    entry.name = UploadTexture(texture->Pixels(), texture->GetSampling());
  }
  return entry.name;
}

std::unique_ptr<InstanceBuffer> GlBackend::MakeInstanceBuffer(const MeshRef& mesh) {
  return std::make_unique<GlElementBuffer<InstanceData>>(MeshBuffers(mesh), generation_.Now());
}

std::unique_ptr<ParticleBuffer> GlBackend::MakeParticleBuffer(const MeshRef& mesh) {
  return std::make_unique<GlElementBuffer<ParticleQuad>>(MeshBuffers(mesh), generation_.Now());
}

void GlBackend::BeginFrame(const FrameView& view) {
  viewport_ = window_.SizePixels();
  glViewport(0, 0, viewport_.x, viewport_.y);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
  // glClear obeys the depth mask, which a frame ending in transparent draws leaves off; the old
  // depth would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Equal must pass, since the sky lies at the cleared depth.
  glDepthFunc(GL_LEQUAL);
  // The view mirrors Z (engine frame to GL), which turns outward faces clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Set to the opposite so that UseBlending cannot return early and really sets its state.
  transparentState_ = true;
  UseBlending(false);
  view_ = view;
  // Makes each mesh program's view uniforms stale, so UseMeshProgram sends the new view.
  ++frame_;
  glActiveTexture(GL_TEXTURE0);
}

// Makes the variant's program current, building it on first use, and gives its uniform locations,
// or null when it does not build. GL keeps uniforms per program, so the view is sent once per
// frame to each program used, after it is made current.
const GlBackend::MeshUniforms* GlBackend::UseMeshProgram(MeshVariant variant) {
  MeshProgram& mesh = meshPrograms_[size_t(variant.Index())];
  if (!mesh.program) {
    mesh.program = BuildMeshProgram(window_.ShaderHeader(), variant);
    if (!mesh.program) return nullptr;
    auto at = [&](const char* name) { return glGetUniformLocation(mesh.program, name); };
    mesh.uniforms = {at("uViewProjection"), at("uUvOffset"), at("uUvTiling"), at("uTexture"), at("uColor"),
                     at("uEmission"), at("uUnlit"), at("uToLight"), at("uLightColor"), at("uAmbient"),
                     at("uEye"), at("uFogColor"), at("uFogRange"), at("uFacing")};
  }
  if (currentProgram_ != mesh.program) {
    glUseProgram(mesh.program);
    currentProgram_ = mesh.program;
  }
  if (mesh.viewFrame != frame_) {
    mesh.viewFrame = frame_;
    SetViewUniforms(mesh.uniforms);
  }
  return &mesh.uniforms;
}

void GlBackend::SetViewUniforms(const MeshUniforms& uniforms) const {
  const FrameView& view = view_;
  glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(view.projection * view.view));
  // The light's direction must not be zero: normalising it would give NaN.
  const glm::vec3 toLight = -glm::normalize(view.lighting.direction);
  glUniform3fv(uniforms.toLight, 1, glm::value_ptr(toLight));
  const glm::vec3 light = glm::vec3(view.lighting.color) * view.lighting.intensity;
  glUniform3fv(uniforms.lightColor, 1, glm::value_ptr(light));
  glUniform3fv(uniforms.ambient, 1, glm::value_ptr(glm::vec3(view.lighting.ambient)));
  glUniform1i(uniforms.texture, 0);
  glUniform3fv(uniforms.eye, 1, glm::value_ptr(view.eye));
  glUniform3fv(uniforms.fogColor, 1, glm::value_ptr(glm::vec3(view.sky.horizon)));
  // Keeps the range wider than zero: start and end both 50 give 50 to 50.001.
  glUniform2f(uniforms.fogRange, view.sky.fogStart, std::max(view.sky.fogEnd, view.sky.fogStart + 1e-3f));
  if (uniforms.facing >= 0) glUniformMatrix4fv(uniforms.facing, 1, GL_FALSE, glm::value_ptr(view.facing));
}

void GlBackend::DrawBackdrop() {
  const FrameView& view = view_;
  if (!view.sky.enabled) return;
  // At the far plane, depth-tested against the opaque scene and without depth writes: only uncovered
  // pixels run the sky's shader, and everything drawn later lies in front of it.
  UseBlending(false);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  const glm::mat4 inverse = glm::inverse(view.projection * view.view);
  glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.eye, 1, glm::value_ptr(view.eye));
  glUniform3fv(sky_.zenith, 1, glm::value_ptr(glm::vec3(view.sky.zenith)));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(glm::vec3(view.sky.horizon)));
  glUniform3fv(sky_.hills, 1, glm::value_ptr(glm::vec3(view.sky.hills)));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // UseBlending(false) recorded depth writes as on, so the mask must match that again before the
  // next draw.
  glDepthMask(GL_TRUE);
  currentProgram_ = skyProgram_;
}

void GlBackend::UseBlending(bool transparent) {
  if (transparent == transparentState_) return;
  transparentState_ = transparent;
  if (transparent) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so that an opaque frame stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where source alpha would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

// The cast relies on the buffer coming from MakeInstanceBuffer. The mesh goes unused because the
// buffer is already tied to one.
void GlBackend::DrawInstances(const Mesh&, const Material& material, const InstanceBuffer& instances, size_t count) {
  if (UseMaterial(material, false)) static_cast<const GlElementBuffer<InstanceData>&>(instances).Draw(count);
}

void GlBackend::DrawParticles(const Mesh&, const Material& material, const ParticleBuffer& quads, size_t count) {
  if (UseMaterial(material, true)) static_cast<const GlElementBuffer<ParticleQuad>&>(quads).Draw(count);
}

// Sets blending, program, texture and uniforms for one material; false means its program did not
// build and the draw is skipped. A slot without a texture counts as none, so its offset and tiling
// are ignored as well.
bool GlBackend::UseMaterial(const Material& material, bool particles) {
  UseBlending(material.Transparent());
  const TextureSlot* main = material.FindTexture(kMainTextureProperty);
  const TextureSlot slot = main && main->texture ? *main : TextureSlot{};
  const bool textured = slot.texture != nullptr;
  const MeshUniforms* uniforms = UseMeshProgram({.textured = textured,
                                                 .distanceField = textured && material.DistanceField(),
                                                 .fog = view_.sky.enabled,
                                                 .particles = particles});
  if (!uniforms) return false;
  if (textured) glBindTexture(GL_TEXTURE_2D, TextureName(slot.texture));
  glUniform2fv(uniforms->uvOffset, 1, glm::value_ptr(slot.offset));
  glUniform2fv(uniforms->uvTiling, 1, glm::value_ptr(slot.tiling));
  const Color colour = material.HasColor(kColorProperty) ? material.GetColor(kColorProperty) : Color(1.0f);
  const Color emission = material.HasColor(kEmissionProperty) ? material.GetColor(kEmissionProperty) : Color(0.0f);
  glUniform4fv(uniforms->color, 1, glm::value_ptr(colour));
  glUniform3fv(uniforms->emission, 1, glm::value_ptr(glm::vec3(emission)));
  glUniform1i(uniforms->unlit, material.Unlit());
  return true;
}

// Turns the depth test off and leaves it off until the next BeginFrame, so it belongs after the
// scene draws. Draws follow the list's order, later ones on top.
void GlBackend::DrawScreen(const ScreenGeometry& geometry) {
  if (geometry.vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  transparentState_ = false;
  UseBlending(true);
  glDisable(GL_CULL_FACE);
  glUseProgram(screenProgram_);
  currentProgram_ = screenProgram_;
  glUniform2f(screenViewport_, float(viewport_.x), float(viewport_.y));
  glUniform1i(screenTexture_, 0);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVertices_);
  const size_t bytes = geometry.vertices.size() * sizeof(ScreenVertex);
  if (geometry.vertices.size() > screenCapacity_) {
    // At least doubles, so steady growth reallocates rarely: from 1000, a need of 1200 gives 2000
    // and a need of 3000 gives 3000.
    screenCapacity_ = std::max(geometry.vertices.size(), screenCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(screenCapacity_ * sizeof(ScreenVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), geometry.vertices.data());
  for (const ScreenDraw& draw : geometry.draws) {
    glBindTexture(GL_TEXTURE_2D, TextureName(draw.texture));
    glDrawArrays(GL_TRIANGLES, GLint(draw.first), GLsizei(draw.count));
  }
  glBindVertexArray(0);
}

void GlBackend::EndFrame() {
  // Textures no material holds any more go now; meshes go with their last batch.
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.source.expired()) return false;
    glDeleteTextures(1, &entry.second.name);
    return true;
  });
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.expired(); });
  // Asking for the error flag waits until the GPU has drawn everything sent so far (a browser's WebGL
  // makes it a round trip to its GPU process: a slow phone's frame time twice over), so it is asked
  // once a minute. The flag stays set until read, so an error is still reported, only late; the
  // browser's console has each WebGL error at once.
  if (reportedError_ || --framesToErrorCheck_ > 0) return;
  framesToErrorCheck_ = kFramesPerErrorCheck;
  // A context lost during the frame says so here before the page hears of it: that is no fault.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR && error != kContextLost) {
    reportedError_ = true;
    log::Error("renderer: OpenGL reported error " + std::to_string(error) + " in the last frames (reported once)");
  }
}

// Reads the back buffer, so call it after drawing and before Present, whose swap leaves the
// contents undefined. The size is the one BeginFrame took.
std::optional<Image> GlBackend::ReadFrame() {
  const glm::ivec2 size = viewport_;
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  Image image = Image::Filled(size.x, size.y, 4, Color(0.0f));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  std::vector<uint8_t> rows(image.pixels.size());
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = size_t(size.x) * 4;
  // With 720 rows, output row 0 copies GL's row 719.
  for (int y = 0; y < size.y; ++y)  // GL's first row is the bottom one
    std::copy_n(&rows[size_t(size.y - 1 - y) * stride], stride, &image.pixels[size_t(y) * stride]);
  // The picture comes out opaque whatever alpha the drawing left.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace platform::render::gl

namespace platform::render {

// The renderer owns the backend, which keeps a reference to the window and deletes its GL names on
// destruction, so the window must outlive both.
std::unique_ptr<Renderer> MakeGlRenderer(Window& window) {
  auto backend = std::make_unique<gl::GlBackend>(window);
  if (!backend->Ready()) return nullptr;
  return std::make_unique<Renderer>(std::move(backend));
}

}  // namespace platform::render
