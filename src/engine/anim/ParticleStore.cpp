#include "engine/anim/ParticleStore.h"
#include "engine/core/Engine.h"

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

// Particles past the live ones before a burst compacts the store: without a drawing pass (headless runs),
// ended bursts leave gaps that only a pass closes.
constexpr size_t kGapBeforePass = 4096;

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

ParticleStore::Block& ParticleStore::At(Handle& handle) {
  if (handle.place >= 0) return placed_[size_t(handle.place)];
  if (handle.spare == kNoSpare) {
    handle.spare = TakeEntry(spares_, freeSpares_);
    spares_[handle.spare] = Block{};
  }
  return spares_[handle.spare];
}

const ParticleStore::Block& ParticleStore::Peek(const Handle& handle) const {
  static const Block kEmpty;
  if (handle.place >= 0) return placed_[size_t(handle.place)];
  return handle.spare == kNoSpare ? kEmpty : spares_[handle.spare];
}

void ParticleStore::Place(Handle& handle, int32_t place) {
  if (place < 0) {
    // The world moved its last emitter into the leaver's place first, which left the leaver's block last.
    if (handle.place >= 0) {
      Drop(placed_.back());
      placed_.pop_back();
    }
    handle.place = -1;
    return;
  }
  if (handle.place >= 0) {
    std::swap(placed_[size_t(place)], placed_[size_t(handle.place)]);
    handle.place = place;
    return;
  }
  Block joining;
  if (handle.spare != kNoSpare) {
    MakeLoose(spares_[handle.spare], handle.spare, false);
    joining = spares_[handle.spare];
    freeSpares_.push_back(handle.spare);
    handle.spare = kNoSpare;
  }
  if (size_t(place) >= placed_.size()) placed_.resize(size_t(place) + 1);
  placed_[size_t(place)] = joining;
  handle.place = place;
}

void ParticleStore::Close(Handle& handle) {
  if (handle.place >= 0) {
    // Only a world going away frees emitters still in its list; it draws nothing more.
    Drop(placed_[size_t(handle.place)]);
  } else if (handle.spare != kNoSpare) {
    MakeLoose(spares_[handle.spare], handle.spare, false);
    Drop(spares_[handle.spare]);
    freeSpares_.push_back(handle.spare);
  }
  handle = {};
}

void ParticleStore::Drop(Block& block) {
  live_ -= block.count;
  ReleaseGradient(block.gradient);
  block = Block{};
}

std::span<Particle> ParticleStore::Append(Handle& handle, size_t count) {
  Block& block = At(handle);
  if (block.begin + block.count != end_) {
    // Not the last block: it moves to the end, and the next pass closes the gap it leaves.
    size_t to = end_;
    if (particles_.size() < to + block.count) particles_.resize(std::max(to + block.count, 2 * particles_.size()));
    std::copy_n(particles_.begin() + std::ptrdiff_t(block.begin), block.count, particles_.begin() + std::ptrdiff_t(to));
    block.begin = uint32_t(to);
    end_ = to + block.count;
  }
  if (particles_.size() < end_ + count) particles_.resize(std::max(end_ + count, 2 * particles_.size()));
  std::span<Particle> room(particles_.data() + end_, count);
  end_ += count;
  live_ += count;
  block.count += uint32_t(count);
  if (handle.place < 0) MakeLoose(block, handle.spare, true);
  return room;
}

void ParticleStore::Clear(Handle& handle) {
  Block& block = At(handle);
  live_ -= block.count;
  block.count = 0;
  block.aged = 0;
  block.pending = false;
  if (handle.place < 0) MakeLoose(block, handle.spare, false);
}

void ParticleStore::NoteStep(Handle& handle, float seconds, float startSize, float endSize) {
  Block& block = At(handle);
  block.aged = block.count;
  block.seconds = seconds;
  block.startSize = startSize;
  block.endSize = endSize;
  block.pending = true;
  pending_ = true;
}

void ParticleStore::SetGradient(Handle& handle, const Gradient& gradient) {
  Block& block = At(handle);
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

std::span<const Particle> ParticleStore::Live(Handle& handle) {
  Settle();
  const Block& block = Peek(handle);
  return {particles_.data() + block.begin, block.count};
}

void ParticleStore::MakeLoose(Block& block, uint32_t spare, bool loose) {
  if (block.loose == loose) return;
  block.loose = loose;
  if (loose) {
    loose_.push_back(spare);
  } else {
    std::erase(loose_, spare);
  }
}

std::span<Particle> ParticleStore::AppendBurst(size_t count, const Gradient& gradient, float startSize, float endSize,
                                               double steppedAt, double endsAt) {
  EndBursts(GetClock().time());
  if (end_ > 2 * live_ + kGapBeforePass) Step(NoDraw{});
  Burst burst{{}, steppedAt, endsAt, startSize, endSize};
  std::span<Particle> room = Append(burst.handle, count);
  SetGradient(burst.handle, gradient);
  SetRunning(burst.handle, true);
  // Most bursts of a run last alike, so they join at the end.
  auto later = std::upper_bound(bursts_.begin() + std::ptrdiff_t(firstBurst_), bursts_.end(), endsAt,
                                [](double ends, const Burst& other) { return ends < other.endsAt; });
  bursts_.insert(later, burst);
  return room;
}

size_t ParticleStore::BurstCount() {
  EndBursts(GetClock().time());
  return bursts_.size() - firstBurst_;
}

size_t ParticleStore::BurstParticles() {
  StepBursts();
  Settle();
  size_t count = 0;
  for (size_t i = firstBurst_; i < bursts_.size(); ++i) count += Peek(bursts_[i].handle).count;
  return count;
}

void ParticleStore::StepBursts() {
  if (bursts_.empty()) return;
  const double now = GetClock().time();
  EndBursts(now);
  for (size_t i = firstBurst_; i < bursts_.size(); ++i) {
    Burst& burst = bursts_[i];
    if (now <= burst.steppedAt) continue;
    NoteStep(burst.handle, float(now - burst.steppedAt), burst.startSize, burst.endSize);
    burst.steppedAt = now;
  }
}

void ParticleStore::EndBursts(double now) {
  while (firstBurst_ < bursts_.size() && bursts_[firstBurst_].endsAt <= now) Close(bursts_[firstBurst_++].handle);
  // Keeps its room, so a steady stream of bursts allocates nothing.
  if (firstBurst_ > bursts_.size() / 2) {
    bursts_.erase(bursts_.begin(), bursts_.begin() + std::ptrdiff_t(firstBurst_));
    firstBurst_ = 0;
  }
}

}  // namespace platform::anim
