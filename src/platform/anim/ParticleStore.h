#pragma once
// Every live particle of one world in one array, each emitter's particles side by side in a block, the
// blocks in the order the world lists its emitters (the order they are drawn in). Emitters only add
// particles and note their frame step; one pass over the array then ages, moves, sizes and drops them and
// hands each drawn one to the caller, so a frame reads the particles front to back instead of hopping
// between emitters scattered over the heap.
#include "platform/anim/Gradient.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace platform {
class World;
}

namespace platform::anim {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
};

class ParticleStore {
public:
  using BlockId = uint32_t;
  static constexpr BlockId kNoBlock = ~BlockId(0);

  /// The store of `world`, made when first asked for; it lives while a block of it is open.
  static std::shared_ptr<ParticleStore> Of(const World& world);
  /// The store of `world`, or null when it has none.
  static std::shared_ptr<ParticleStore> Find(const World& world);

  /// A new empty block, outside the draw order until placed.
  BlockId Open();
  /// Gives the block back; its particles go.
  void Close(BlockId block);
  /// Puts the block at `place` of the draw order, as the world placed its emitter; -1 takes it out and
  /// empties it (its emitter is being freed or pooled).
  void Place(BlockId block, int32_t place);
  /// Room for `count` more particles at the end of the block, to be filled in by the caller.
  std::span<Particle> Append(BlockId block, size_t count);
  void Clear(BlockId block);
  /// The block's emitter took its frame step: the next pass ages what the block holds now by `seconds` and
  /// sizes it between the two sizes by age.
  void NoteStep(BlockId block, float seconds, float startSize, float endSize);
  bool HasPendingStep(BlockId block) const { return blocks_[block].pending; }
  /// Whether the block's particles are drawn.
  void SetRunning(BlockId block, bool running) { blocks_[block].running = running; }
  /// The colours the block's particles take over their lifetimes.
  void SetGradient(BlockId block, const Gradient& gradient);
  /// The block's live particles, steps noted so far taken; valid until the store next changes.
  std::span<const Particle> Live(BlockId block);
  size_t Count(BlockId block) const { return blocks_[block].count; }

  /// The one pass: takes every noted step and calls `draw(const Particle&, const Color&)` for each live
  /// particle of a running emitter, in draw order.
  template <class Draw>
  void Step(Draw&& draw);
  /// Takes the noted steps without drawing.
  void Settle();

private:
  struct Block {
    size_t begin = 0;
    uint32_t count = 0;
    uint32_t aged = 0;  // the first `aged` particles take the pending step
    float seconds = 0;
    float startSize = 0;
    float endSize = 0;
    uint32_t gradient = 0;
    int32_t place = -1;
    bool pending = false;
    bool running = false;
    bool loose = false;  // holds particles while outside the draw order
  };
  struct SharedGradient {
    Gradient gradient;
    uint32_t users = 0;
  };
  struct NoDraw {
    void operator()(const Particle&, const Color&) const {}
  };

  void ReleaseGradient(uint32_t index);
  void MakeLoose(Block& block, BlockId id, bool loose);
  template <class Draw>
  void Carry(Block& block, Particle*& out, Draw& draw);

  std::vector<Particle> particles_;  // blocks, then room; `end_` marks the end of the last
  std::vector<Particle> next_;       // where a pass writes the survivors
  size_t end_ = 0;
  size_t live_ = 0;
  std::vector<Block> blocks_;
  std::vector<BlockId> freeBlocks_;
  std::vector<BlockId> order_;  // blocks by their emitters' places
  std::vector<BlockId> loose_;
  std::vector<SharedGradient> gradients_;
  std::vector<uint32_t> freeGradients_;
  bool pending_ = false;
};

template <class Draw>
void ParticleStore::Carry(Block& block, Particle*& out, Draw& draw) {
  constexpr bool kDraws = !std::is_same_v<std::decay_t<Draw>, NoDraw>;
  const Particle* in = particles_.data() + block.begin;
  Particle* const first = out;
  const Gradient& gradient = gradients_[block.gradient].gradient;
  const bool drawn = kDraws && block.running;
  const uint32_t aged = block.pending ? block.aged : 0;
  const float dt = block.seconds;
  auto keep = [&](const Particle& p) {
    *out++ = p;
    if (drawn) draw(p, gradient.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1));
  };
  for (uint32_t i = 0; i < aged; ++i) {
    Particle p = in[i];
    p.age += dt;
    p.position += p.velocity * dt;
    float t = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1;
    p.size = block.startSize + (block.endSize - block.startSize) * t;
    if (p.age < p.lifetime) keep(p);
  }
  for (uint32_t i = aged; i < block.count; ++i) keep(in[i]);
  block.begin = size_t(first - next_.data());
  block.count = uint32_t(out - first);
  block.pending = false;
}

template <class Draw>
void ParticleStore::Step(Draw&& draw) {
  if (next_.size() < live_) next_.resize(std::max(live_, 2 * next_.size()));
  Particle* out = next_.data();
  for (BlockId id : order_) {
    if (id != kNoBlock) Carry(blocks_[id], out, draw);
  }
  for (BlockId id : loose_) Carry(blocks_[id], out, draw);
  end_ = live_ = size_t(out - next_.data());
  particles_.swap(next_);
  pending_ = false;
}

inline void ParticleStore::Settle() {
  if (pending_) Step(NoDraw{});
}

}  // namespace platform::anim
