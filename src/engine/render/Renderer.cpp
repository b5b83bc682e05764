/*
 * Runs a frame from retained state to backend calls. The instance methods pass straight to the
 * batches, and nothing reaches the GPU until RenderFrame, which checks the device, uploads
 * changes, begins the frame, draws batches in two passes around the backdrop, and finishes with
 * the screen layer. The statistics are gathered along the way and describe the latest call.
 */
#include "engine/render/Renderer.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/render/HeadlessBackend.h"

namespace platform::render {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}
Renderer::~Renderer() = default;

InstanceId Renderer::AddInstance(MeshRef mesh, MaterialRef material, const glm::mat4& model, Color tint) {
  return instances_.Add(std::move(mesh), std::move(material), {model, tint});
}

bool Renderer::SetInstanceTransform(InstanceId id, const glm::mat4& model) { return instances_.SetTransform(id, model); }
bool Renderer::SetInstanceTint(InstanceId id, Color tint) { return instances_.SetTint(id, tint); }
bool Renderer::SetInstanceVisible(InstanceId id, bool visible) { return instances_.SetVisible(id, visible); }
bool Renderer::SetInstanceMaterial(InstanceId id, MaterialRef material) {
  return instances_.SetMaterial(id, std::move(material));
}
bool Renderer::RemoveInstance(InstanceId id) { return instances_.Remove(id); }

void Renderer::RenderFrame() {
  // Reset before the device check, so a frame skipped for a lost device reports zeros instead of
  // the previous frame's cost.
  stats_ = {};
  switch (backend_->CheckDevice()) {
    case DeviceState::Lost:
      // The items belong to this frame even though it is not drawn; kept, they would pile up until
      // the device returns.
      screen_.Clear();
      return;
    case DeviceState::Rebuilt:
      // Must come before Upload, which then has to make and fill the buffers anew, since the old
      // ones died with the context.
      instances_.ForgetGpuBuffers();
      break;
    case DeviceState::Ready:
      break;
  }
  // Precedes all drawing because DrawBatches dereferences the GPU buffer of every non-empty batch
  // it draws.
  const UploadTotals uploaded = instances_.Upload(*backend_);
  stats_.instanceBytesUploaded = uploaded.bytes;
  stats_.instanceWrites = uploaded.writes;

  const glm::ivec2 viewport = backend_->ViewportSize();
  // A viewport of zero height would divide by zero, so the aspect falls back to 1; 1280 x 720
  // gives about 1.78.
  const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
  backend_->BeginFrame({ViewMatrix(camera_), ProjectionMatrix(camera_, aspect), lighting_, camera_.clearColor, camera_.sky,
                       camera_.position, glm::mat4_cast(camera_.rotation)});
  DrawBatches(false);
  backend_->DrawBackdrop();
  // Transparent batches blend with what is already in the frame, so the opaque ones and the sky
  // have to be there first.
  DrawBatches(true);
  if (!screen_.Empty()) {
    const ScreenGeometry geometry = screen_.Build();
    backend_->DrawScreen(geometry);
    stats_.screenDrawCalls = static_cast<int>(geometry.draws.size());
  }
  backend_->EndFrame();
  screen_.Clear();
  stats_.drawCalls = stats_.batchDrawCalls + stats_.screenDrawCalls;
}

void Renderer::DrawBatches(bool transparent) {
  // Decides whether a batch belongs to this pass and counts it if so. Both passes walk all
  // batches, but the transparency test admits each to just one, so nothing is counted twice.
  auto counted = [&](const Material& material, size_t count) {
    if (count == 0 || material.Transparent() != transparent) return false;
    ++stats_.batchDrawCalls;
    stats_.instancesDrawn += count;
    return true;
  };
  for (const auto& [key, batch] : instances_.Batches()) {
    if (counted(*batch->material, batch->slots.size()))
      backend_->DrawInstances(*batch->mesh, *batch->material, *batch->gpu, batch->slots.size());
  }
  for (const auto& [key, stream] : instances_.Streams()) {
    if (counted(*stream->material, stream->quads.size()))
      backend_->DrawParticles(*stream->mesh, *stream->material, *stream->gpu, stream->quads.size());
  }
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  std::optional<Image> frame = backend_->ReadFrame();
  if (!frame) {
    log::Error("screenshot " + file.string() + ": this renderer has no frame to read (headless)");
    return false;
  }
  return WritePng(*frame, file);
}

std::unique_ptr<Renderer> MakeHeadlessRenderer(glm::ivec2 viewport) {
  return std::make_unique<Renderer>(std::make_unique<HeadlessBackend>(viewport));
}

}  // namespace platform::render
