#include "platform/anim/ParticleStore.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform::anim {

namespace {

// Stores by world. A store is owned by its world's emitters, so it cannot outlive its world, and a world
// made later at the same address finds the old entry expired.
struct Stores {
  std::mutex mutex;
  std::vector<std::pair<const World*, std::weak_ptr<ParticleStore>>> byWorld;
};

Stores& stores() {
  static Stores all;
  return all;
}

// A given-back entry of `entries`, else a new one.
template <class Entry>
uint32_t TakeEntry(std::vector<Entry>& entries, std::vector<uint32_t>& givenBack) {
  if (givenBack.empty()) {
    entries.emplace_back();
    return uint32_t(entries.size() - 1);
  }
  uint32_t index = givenBack.back();
  givenBack.pop_back();
  return index;
}

}  // namespace

std::shared_ptr<ParticleStore> ParticleStore::Find(const World& world) {
  Stores& all = stores();
  std::lock_guard lock(all.mutex);
  for (auto& [owner, store] : all.byWorld) {
    if (owner == &world) return store.lock();
  }
  return nullptr;
}

std::shared_ptr<ParticleStore> ParticleStore::Of(const World& world) {
  Stores& all = stores();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.byWorld, [&](const auto& entry) { return entry.first != &world && entry.second.expired(); });
  for (auto& [owner, store] : all.byWorld) {
    if (owner != &world) continue;
    if (std::shared_ptr<ParticleStore> live = store.lock()) return live;
    auto made = std::make_shared<ParticleStore>();
    store = made;
    return made;
  }
  auto made = std::make_shared<ParticleStore>();
  all.byWorld.emplace_back(&world, made);
  return made;
}

ParticleStore::BlockId ParticleStore::Open() {
  if (gradients_.empty()) gradients_.push_back({Gradient{}, 1});  // white, for blocks given no gradient
  BlockId id = TakeEntry(blocks_, freeBlocks_);
  blocks_[id] = Block{};
  return id;
}

void ParticleStore::Close(BlockId id) {
  Block& block = blocks_[id];
  // Only a world going away frees emitters still in its lists; it draws nothing more.
  if (block.place >= 0) order_[size_t(block.place)] = kNoBlock;
  Clear(id);
  ReleaseGradient(block.gradient);
  block = Block{};
  freeBlocks_.push_back(id);
}

void ParticleStore::Place(BlockId id, int32_t place) {
  Block& block = blocks_[id];
  if (place < 0) {
    // The world moved its last emitter into the leaver's place already, so the last entry is stale.
    if (block.place >= 0) order_.pop_back();
    block.place = -1;
    Clear(id);
    return;
  }
  MakeLoose(block, id, false);
  if (size_t(place) >= order_.size()) order_.resize(size_t(place) + 1);
  order_[size_t(place)] = id;
  block.place = place;
}

std::span<Particle> ParticleStore::Append(BlockId id, size_t count) {
  Block& block = blocks_[id];
  if (block.begin + block.count != end_) {
    // Not the last block: it moves to the end, and the next pass closes the gap it leaves.
    size_t to = end_;
    if (particles_.size() < to + block.count) particles_.resize(std::max(to + block.count, 2 * particles_.size()));
    std::copy_n(particles_.begin() + std::ptrdiff_t(block.begin), block.count, particles_.begin() + std::ptrdiff_t(to));
    block.begin = to;
    end_ = to + block.count;
  }
  if (particles_.size() < end_ + count) particles_.resize(std::max(end_ + count, 2 * particles_.size()));
  std::span<Particle> room(particles_.data() + end_, count);
  end_ += count;
  live_ += count;
  block.count += uint32_t(count);
  if (block.place < 0) MakeLoose(block, id, true);
  return room;
}

void ParticleStore::Clear(BlockId id) {
  Block& block = blocks_[id];
  live_ -= block.count;
  block.count = 0;
  block.aged = 0;
  block.pending = false;
  MakeLoose(block, id, false);
}

void ParticleStore::NoteStep(BlockId id, float seconds, float startSize, float endSize) {
  Block& block = blocks_[id];
  block.aged = block.count;
  block.seconds = seconds;
  block.startSize = startSize;
  block.endSize = endSize;
  block.pending = true;
  pending_ = true;
}

void ParticleStore::SetGradient(BlockId id, const Gradient& gradient) {
  Block& block = blocks_[id];
  if (gradients_[block.gradient].gradient == gradient) return;
  ReleaseGradient(block.gradient);
  // Copies of one template share their gradient, so there are few to look through.
  for (uint32_t i = 0; i < gradients_.size(); ++i) {
    if (gradients_[i].users > 0 && gradients_[i].gradient == gradient) {
      if (i != 0) ++gradients_[i].users;
      block.gradient = i;
      return;
    }
  }
  uint32_t index = TakeEntry(gradients_, freeGradients_);
  gradients_[index] = {gradient, 1};
  block.gradient = index;
}

void ParticleStore::ReleaseGradient(uint32_t index) {
  if (index == 0) return;  // the white one stays
  if (--gradients_[index].users == 0) {
    gradients_[index].gradient = {};
    freeGradients_.push_back(index);
  }
}

std::span<const Particle> ParticleStore::Live(BlockId id) {
  Settle();
  const Block& block = blocks_[id];
  return {particles_.data() + block.begin, block.count};
}

void ParticleStore::MakeLoose(Block& block, BlockId id, bool loose) {
  if (block.loose == loose) return;
  block.loose = loose;
  if (loose) {
    loose_.push_back(id);
  } else {
    std::erase(loose_, id);
  }
}

}  // namespace platform::anim
