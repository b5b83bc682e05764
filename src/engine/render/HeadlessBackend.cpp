/*
 * Stands in for a GPU by holding uploaded elements in plain vectors and noting the draws requested
 * since the last BeginFrame. The backend and its buffers share one generation counter: a buffer
 * remembers the value it was born with, and RestoreDevice raises the counter, which turns all
 * earlier buffers dead at once. CheckDevice then reports Rebuilt, the cue to make new buffers
 * before uploading again.
 */
#include "engine/render/HeadlessBackend.h"

#include <algorithm>
#include <cassert>

namespace platform::render {
namespace {

// Keeps what is written, like a GPU buffer; one made before a device restore holds only defaults, as
// a dead buffer would draw garbage.
template <typename Element>
class MirrorBuffer final : public ElementBuffer<Element> {
public:
  explicit MirrorBuffer(std::shared_ptr<const int> generation) : generation_(std::move(generation)), born_(*generation_) {}
  size_t Capacity() const override { return contents_.size(); }
  void Reserve(size_t count) override { contents_.assign(count, Element{}); }
  void Write(size_t first, std::span<const Element> data) override {
    assert(first + data.size() <= contents_.size());
    // A dead buffer drops the write silently, though the range check above still applies to it.
    if (Alive()) std::ranges::copy(data, contents_.begin() + long(first));
  }
  std::span<const Element> Contents() const {
    // Wiping waits until the contents are read, hence the mutable vector; the size stays, so a
    // draw's count still fits.
    if (!Alive()) std::fill(contents_.begin(), contents_.end(), Element{});
    return contents_;
  }

private:
  bool Alive() const { return *generation_ == born_; }
  std::shared_ptr<const int> generation_;
  int born_;
  mutable std::vector<Element> contents_;
};

template <typename Element>
std::span<const Element> Drawn(const ElementBuffer<Element>& buffer, size_t count) {
  // The cast is unchecked: the buffer must come from this backend's own Make functions.
  const auto& mirror = static_cast<const MirrorBuffer<Element>&>(buffer);
  assert(count <= mirror.Capacity());
  return mirror.Contents().first(count);
}

}  // namespace

std::unique_ptr<InstanceBuffer> HeadlessBackend::MakeInstanceBuffer(const MeshRef&) {
  return std::make_unique<MirrorBuffer<InstanceData>>(generation_);
}

std::unique_ptr<ParticleBuffer> HeadlessBackend::MakeParticleBuffer(const MeshRef&) {
  return std::make_unique<MirrorBuffer<ParticleQuad>>(generation_);
}

DeviceState HeadlessBackend::CheckDevice() {
  // Loss outranks a pending restore, and several restores between two calls give a single Rebuilt,
  // followed by Ready.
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
  // The record borrows the buffer's memory instead of copying it, so the buffer must outlive any
  // look at the record.
  draws_.push_back({mesh.Name(), material.Name(), Drawn(instances, count), {}});
}

void HeadlessBackend::DrawParticles(const Mesh& mesh, const Material& material, const ParticleBuffer& quads, size_t count) {
  draws_.push_back({mesh.Name(), material.Name(), {}, Drawn(quads, count)});
}

void HeadlessBackend::DrawScreen(const ScreenGeometry& geometry) { screen_ = geometry; }

}  // namespace platform::render
