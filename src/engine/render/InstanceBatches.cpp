/*
 * Keeps each instance's data in exactly one live place: in its batch's packed slots while visible,
 * in its own record while hidden. Show and Hide move it between the two, and Join and Leave tie a
 * record to a batch and count members, so that a batch disappears with its last one. Edits and
 * moves only mark slots dirty; Upload later turns the marks into buffer writes. Slots, owners and
 * the records' slot numbers must change together, or an edit would reach the wrong instance.
 */
#include "engine/render/InstanceBatches.h"

#include <algorithm>

namespace platform::render {
namespace {

// Grows `buffer` to hold `count` elements, at least doubling; true when it grew (and lost its contents).
template <typename Element>
bool EnsureCapacity(ElementBuffer<Element>& buffer, size_t count) {
  if (count <= buffer.Capacity()) return false;
  // Doubling keeps regrowth rare while instances are added one by one: with capacity 16, a count
  // of 17 reserves 32, but a count of 100 reserves 100.
  buffer.Reserve(std::max({count, buffer.Capacity() * 2, size_t{16}}));
  return true;
}

}  // namespace

InstanceId InstanceBatches::Add(MeshRef mesh, MaterialRef material, const InstanceData& data) {
  assert(mesh && material);
  Batch& batch = BatchFor(mesh, material);
  Record record;
  record.data = data;
  const InstanceId id = records_.Insert(std::move(record));
  // Join needs the final pool index, which the batch stores as the slot's owner. The record is
  // looked up again because the local one was moved from.
  Join(*records_.Find(id), id.index, batch);
  return id;
}

bool InstanceBatches::SetTransform(InstanceId id, const glm::mat4& model) {
  return Edit(id, [&](InstanceData& data) { data.model = model; });
}

bool InstanceBatches::SetTint(InstanceId id, Color tint) {
  return Edit(id, [&](InstanceData& data) { data.tint = tint; });
}

bool InstanceBatches::SetVisible(InstanceId id, bool visible) {
  Record* record = records_.Find(id);
  if (!record) return false;
  // Acting only on a real change matters: a second Show would append a duplicate slot, and a
  // second Hide would remove a slot that now belongs to another instance.
  if (visible && !record->visible) Show(*record, id.index);
  if (!visible && record->visible) Hide(*record);
  return true;
}

bool InstanceBatches::SetMaterial(InstanceId id, MaterialRef material) {
  assert(material);
  Record* record = records_.Find(id);
  if (!record) return false;
  // Rejoining the same batch would reorder its slots for nothing, and would destroy and remake a
  // batch with a single member.
  if (record->batch->material == material) return true;
  MeshRef mesh = record->batch->mesh;  // the old batch may go away in Leave
  Leave(*record);
  Join(*record, id.index, BatchFor(mesh, material));
  return true;
}

bool InstanceBatches::Remove(InstanceId id) {
  Record* record = records_.Find(id);
  if (!record) return false;
  // Leave comes first because it still needs the record to find its batch and slot; Erase destroys
  // the record.
  Leave(*record);
  records_.Erase(id);
  return true;
}

Batch& InstanceBatches::BatchFor(const MeshRef& mesh, const MaterialRef& material) {
  std::unique_ptr<Batch>& batch = batches_[{material->Id(), mesh->Id()}];
  if (!batch) {
    batch = std::make_unique<Batch>();
    batch->mesh = mesh;
    batch->material = material;
  }
  return *batch;
}

void InstanceBatches::Join(Record& record, uint32_t index, Batch& batch) {
  record.batch = &batch;
  ++batch.members;
  if (record.visible) {
    record.visible = false;
    Show(record, index);
  }
}

void InstanceBatches::Leave(Record& record) {
  // Hide clears the flag, so it is put back afterwards for Join to know whether the instance
  // should appear in its next batch.
  const bool wasVisible = record.visible;
  if (wasVisible) Hide(record);
  record.visible = wasVisible;
  Batch& batch = *record.batch;
  record.batch = nullptr;
  // Erasing destroys the batch and its GPU buffer, so no reference into it may be used after this.
  if (--batch.members == 0) batches_.erase({batch.material->Id(), batch.mesh->Id()});
}

void InstanceBatches::Show(Record& record, uint32_t index) {
  Batch& batch = *record.batch;
  record.visible = true;
  record.slot = static_cast<uint32_t>(batch.slots.size());
  batch.slots.push_back(record.data);
  batch.owners.push_back(index);
  batch.dirty.push_back(record.slot);
}

void InstanceBatches::Hide(Record& record) {
  Batch& batch = *record.batch;
  record.visible = false;
  const uint32_t slot = record.slot;
  // The data must be saved before the slot is overwritten or popped, since edits to a hidden
  // instance go to the record.
  record.data = batch.slots[slot];
  // Hiding slot 1 of 4 moves slot 3 into slot 1, points that instance's record at slot 1 and marks
  // it dirty. Draw order within a batch is therefore not stable.
  const uint32_t last = static_cast<uint32_t>(batch.slots.size() - 1);
  if (slot != last) {
    // Keep the array packed: the last slot fills the hole, and only that slot needs uploading.
    batch.slots[slot] = batch.slots[last];
    batch.owners[slot] = batch.owners[last];
    records_.AtIndex(batch.owners[slot]).slot = slot;
    batch.dirty.push_back(slot);
  }
  batch.slots.pop_back();
  batch.owners.pop_back();
}

std::vector<ParticleQuad>& InstanceBatches::Stream(const MeshRef& mesh, const MaterialRef& material) {
  assert(mesh && material);
  // The stream lives behind a pointer and is not erased by this class, so the returned reference
  // survives the adding of other streams.
  std::unique_ptr<ParticleStream>& stream = streams_[{material->Id(), mesh->Id()}];
  if (!stream) stream = std::make_unique<ParticleStream>(ParticleStream{mesh, material, {}, nullptr});
  return stream->quads;
}

UploadTotals InstanceBatches::Upload(RenderBackend& backend) {
  UploadTotals totals;
  auto add = [&](const UploadTotals& part) {
    totals.bytes += part.bytes;
    totals.writes += part.writes;
  };
  for (auto& [key, batch] : batches_) add(UploadBatch(*batch, backend));
  for (auto& [key, stream] : streams_) add(UploadStream(*stream, backend));
  return totals;
}

void InstanceBatches::ForgetGpuBuffers() {
  for (auto& [key, batch] : batches_) {
    batch->gpu.reset();
    // The marks can go because a new buffer that starts without capacity takes the whole-array
    // path in UploadBatch.
    batch->dirty.clear();
  }
  for (auto& [key, stream] : streams_) stream->gpu.reset();
}

UploadTotals InstanceBatches::UploadStream(ParticleStream& stream, RenderBackend& backend) {
  if (!stream.gpu) stream.gpu = backend.MakeParticleBuffer(stream.mesh);
  if (stream.quads.empty()) return {};
  EnsureCapacity(*stream.gpu, stream.quads.size());
  stream.gpu->Write(0, stream.quads);
  return {stream.quads.size() * sizeof(ParticleQuad), 1};
}

UploadTotals InstanceBatches::UploadBatch(Batch& batch, RenderBackend& backend) {
  UploadTotals totals;
  if (!batch.gpu) batch.gpu = backend.MakeInstanceBuffer(batch.mesh);
  const size_t count = batch.slots.size();
  auto write = [&](size_t first, size_t length) {
    batch.gpu->Write(first, std::span(batch.slots).subspan(first, length));
    totals.bytes += length * sizeof(InstanceData);
    ++totals.writes;
  };
  // Growing lost the old contents, so unchanged slots must go up too, and the single write covers
  // every mark.
  if (EnsureCapacity(*batch.gpu, count)) {
    write(0, count);
    batch.dirty.clear();
    return totals;
  }
  std::ranges::sort(batch.dirty);
  auto end = std::unique(batch.dirty.begin(), batch.dirty.end());
  // Slots marked before the array shrank may lie past its end; as the list is sorted, the first
  // such slot ends the useful part.
  end = std::find_if(batch.dirty.begin(), end, [count](uint32_t slot) { return slot >= count; });
  // Neighbouring slots share one write. With 8 slots, marks 5, 2, 3, 3, 9 become 2, 3, 5, giving
  // two writes: slots 2 to 3, then slot 5.
  for (auto run = batch.dirty.begin(); run != end;) {
    auto next = run + 1;
    while (next != end && *next == *(next - 1) + 1) ++next;
    write(*run, size_t(next - run));
    run = next;
  }
  batch.dirty.clear();
  return totals;
}

}  // namespace platform::render
