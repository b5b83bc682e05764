#include "platform/render/HeadlessBackend.h"

#include <algorithm>
#include <cassert>

namespace platform::render {
namespace {

class MirrorBuffer final : public InstanceBuffer {
public:
  size_t Capacity() const override { return contents_.size(); }
  void Reserve(size_t instances) override { contents_.assign(instances, InstanceData{}); }
  void Write(size_t first, std::span<const InstanceData> data) override {
    assert(first + data.size() <= contents_.size());
    std::ranges::copy(data, contents_.begin() + long(first));
  }
  std::span<const InstanceData> Contents() const { return contents_; }

private:
  std::vector<InstanceData> contents_;
};

}  // namespace

std::unique_ptr<InstanceBuffer> HeadlessBackend::MakeInstanceBuffer(const MeshRef&) {
  return std::make_unique<MirrorBuffer>();
}

void HeadlessBackend::BeginFrame(const FrameView& view) {
  view_ = view;
  draws_.clear();
  screen_ = {};
}

void HeadlessBackend::DrawInstances(const Mesh& mesh, const Material& material, const InstanceBuffer& instances,
                                    size_t count) {
  const auto& mirror = static_cast<const MirrorBuffer&>(instances);
  assert(count <= mirror.Capacity());
  draws_.push_back({mesh.Name(), material.Name(), mirror.Contents().first(count)});
}

void HeadlessBackend::DrawScreen(const ScreenGeometry& geometry) { screen_ = geometry; }

}  // namespace platform::render
