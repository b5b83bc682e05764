/*
 * Implements the render backend in memory, recording each frame's view, instance draws and screen
 * geometry until the next BeginFrame. Device loss is simulated with a shared generation counter:
 * RestoreDevice raises it, and buffers made earlier no longer match and count as dead.
 */
#include "platform/render/HeadlessBackend.h"

#include <algorithm>
#include <cassert>

namespace platform::render {
namespace {

// Keeps what is written, like a GPU buffer; one made before a device restore holds only defaults, as
// a dead buffer would draw garbage.
class MirrorBuffer final : public InstanceBuffer {
public:
  explicit MirrorBuffer(std::shared_ptr<const int> generation) : generation_(std::move(generation)), born_(*generation_) {}
  size_t Capacity() const override { return contents_.size(); }
  // Earlier contents are dropped, even when the size stays the same, so instances must be written
  // again.
  void Reserve(size_t instances) override { contents_.assign(instances, InstanceData{}); }
  void Write(size_t first, std::span<const InstanceData> data) override {
    assert(first + data.size() <= contents_.size());
    if (Alive()) std::ranges::copy(data, contents_.begin() + long(first));
  }
  std::span<const InstanceData> Contents() const {
    // Wiping happens on reading, hence the mutable contents; writes to a dead buffer are ignored.
    if (!Alive()) std::fill(contents_.begin(), contents_.end(), InstanceData{});
    return contents_;
  }

private:
  bool Alive() const { return *generation_ == born_; }
  std::shared_ptr<const int> generation_;
  int born_;
  mutable std::vector<InstanceData> contents_;
};

}  // namespace

std::unique_ptr<InstanceBuffer> HeadlessBackend::MakeInstanceBuffer(const MeshRef&) {
  return std::make_unique<MirrorBuffer>(generation_);
}

// After a restore, Rebuilt is returned once and then Ready; Lost takes precedence while the device
// is gone.
DeviceState HeadlessBackend::CheckDevice() {
  if (lost_) return DeviceState::Lost;
  if (!restored_) return DeviceState::Ready;
  restored_ = false;
  return DeviceState::Rebuilt;
}

void HeadlessBackend::RestoreDevice() {
  lost_ = false;
  restored_ = true;
  ++*generation_;
}

void HeadlessBackend::BeginFrame(const FrameView& view) {
  view_ = view;
  draws_.clear();
  screen_ = {};
}

void HeadlessBackend::DrawInstances(const Mesh& mesh, const Material& material, const InstanceBuffer& instances,
                                    size_t count) {
  // The cast requires a buffer that came from MakeInstanceBuffer.
  const auto& mirror = static_cast<const MirrorBuffer&>(instances);
  assert(count <= mirror.Capacity());
  draws_.push_back({mesh.Name(), material.Name(), mirror.Contents().first(count)});
}

void HeadlessBackend::DrawScreen(const ScreenGeometry& geometry) { screen_ = geometry; }

}  // namespace platform::render
