#pragma once
// Retained instances grouped into batches by (mesh, material). Each batch keeps its visible instances
// packed in one array mirrored by a GPU buffer, and remembers which slots changed, so a frame uploads
// only those and draws each batch with one instanced call. Streams hold what changes every frame
// (particle quads, in their compact form): their owner refills them whole and they go up in one write.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Handles.h"
#include "engine/render/RenderBackend.h"

namespace platform::render {

using InstanceId = Handle<struct InstanceTag>;

/// One (mesh, material) group.
struct Batch {
  MeshRef mesh;
  MaterialRef material;
  std::vector<InstanceData> slots;   ///< visible instances, packed; slot i is drawn as instance i
  std::vector<uint32_t> owners;      ///< instance index owning each slot
  std::vector<uint32_t> dirty;       ///< slots changed since the last upload (may repeat or exceed the size)
  std::unique_ptr<InstanceBuffer> gpu;
  size_t members = 0;                ///< visible and hidden instances using this batch
};

/// One (mesh, material) group of particle quads, without ids.
struct ParticleStream {
  MeshRef mesh;
  MaterialRef material;
  std::vector<ParticleQuad> quads;
  std::unique_ptr<ParticleBuffer> gpu;
};

/// What one upload pass sent to the backend.
struct UploadTotals {
  size_t bytes = 0;  ///< instance bytes written
  int writes = 0;    ///< buffer writes (one per run of consecutive changed slots)
};

class InstanceBatches {
public:
  /// Adds a visible instance.
  InstanceId Add(MeshRef mesh, MaterialRef material, const InstanceData& data);
  /// Each setter returns false (and changes nothing) for an empty or stale id.
  bool SetTransform(InstanceId id, const glm::mat4& model);
  bool SetTint(InstanceId id, Color tint);
  bool SetVisible(InstanceId id, bool visible);
  /// Moves the instance to the batch of (its mesh, `material`).
  bool SetMaterial(InstanceId id, MaterialRef material);
  bool Remove(InstanceId id);
  /// Live instances, visible or not.
  size_t Count() const { return records_.Size(); }

  /// Writes every changed slot to its batch's GPU buffer (growing buffers that became too small).
  UploadTotals Upload(RenderBackend& backend);
  /// Drops every GPU buffer without touching it (its device is gone): the next Upload makes each batch's
  /// and stream's buffer again and fills it whole.
  void ForgetGpuBuffers();
  /// Batches ordered by (material, mesh); each has at least one member.
  const std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<Batch>>& Batches() const { return batches_; }

  /// The quads of the stream drawn with (`mesh`, `material`), made empty on first use, for the caller to
  /// refill every frame: all of them are uploaded at every Upload. They do not count in Count().
  std::vector<ParticleQuad>& Stream(const MeshRef& mesh, const MaterialRef& material);
  /// Streams ordered by (material, mesh), empty ones included.
  const std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<ParticleStream>>& Streams() const { return streams_; }

private:
  struct Record {
    Batch* batch = nullptr;
    uint32_t slot = 0;  // valid while visible
    bool visible = true;
    InstanceData data;  // while hidden; a visible instance's data lives in its batch slot alone
  };
  using Key = std::pair<uint64_t, uint64_t>;

  template <typename Change>
  bool Edit(InstanceId id, Change change) {
    Record* record = records_.Find(id);
    if (!record) return false;
    if (!record->visible) {
      change(record->data);
      return true;
    }
    Batch& batch = *record->batch;
    change(batch.slots[record->slot]);
    batch.dirty.push_back(record->slot);
    return true;
  }
  Batch& BatchFor(const MeshRef& mesh, const MaterialRef& material);
  void Join(Record& record, uint32_t index, Batch& batch);
  void Leave(Record& record);
  void Show(Record& record, uint32_t index);
  void Hide(Record& record);
  static UploadTotals UploadBatch(Batch& batch, RenderBackend& backend);
  static UploadTotals UploadStream(ParticleStream& stream, RenderBackend& backend);

  HandlePool<Record, InstanceTag> records_;
  std::map<Key, std::unique_ptr<Batch>> batches_;
  std::map<Key, std::unique_ptr<ParticleStream>> streams_;
};

}  // namespace platform::render
