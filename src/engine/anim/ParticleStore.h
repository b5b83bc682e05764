#pragma once
// Every live particle of one world in one array, each emitter's particles side by side in a block, the
// blocks in the order the world lists its emitters (the order they are drawn in). Emitters only add
// particles and note their frame step; one pass over the array then ages, moves, sizes and drops them and
// hands each drawn one to the caller, so a frame reads the particles front to back instead of hopping
// between emitters scattered over the heap. Bursts that no emitter owns (hit effects played without a scene
// object) keep blocks of their own, aged by the scaled clock and ended at a set time.
#include "engine/anim/Gradient.h"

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
  /// What an emitter holds to find its block: its place in the world's list of emitters, or while it has
  /// none, a block of its own outside the draw order.
  struct Handle {
    int32_t place = -1;
    uint32_t spare = kNoSpare;
  };
  static constexpr uint32_t kNoSpare = ~uint32_t(0);

  /// The store of `world`, made when first asked for; it lives while an emitter holds it.
  static std::shared_ptr<ParticleStore> Of(const World& world);
  /// The store of `world`, or null when it has none.
  static std::shared_ptr<ParticleStore> Find(const World& world);

  /// Follows the world's list of emitters: the emitter of `handle` now stands at `place` (the world moves its
  /// last emitter into the place of one that leaves), or -1: it left, and its particles go with it.
  void Place(Handle& handle, int32_t place);
  /// Gives the emitter's block back.
  void Close(Handle& handle);
  /// Room for `count` more particles at the end of the block, to be filled in by the caller.
  std::span<Particle> Append(Handle& handle, size_t count);
  void Clear(Handle& handle);
  /// The emitter took its frame step: the next pass ages what its block holds now by `seconds` and sizes it
  /// between the two sizes by age.
  void NoteStep(Handle& handle, float seconds, float startSize, float endSize);
  bool HasPendingStep(const Handle& handle) const { return Peek(handle).pending; }
  /// Whether the block's particles are drawn.
  void SetRunning(Handle& handle, bool running) { At(handle).running = running; }
  /// The colours the block's particles take over their lifetimes.
  void SetGradient(Handle& handle, const Gradient& gradient);
  /// The block's live particles, steps noted so far taken; valid until the store next changes.
  std::span<const Particle> Live(Handle& handle);
  size_t Count(const Handle& handle) const { return Peek(handle).count; }

  /// A burst no emitter owns: room for `count` particles to fill in, drawn sized between the two sizes by age
  /// and coloured by `gradient`, aged by the scaled clock from `steppedAt` (seconds of scaled time) on. The
  /// burst and what is left of its particles go at `endsAt`.
  std::span<Particle> AppendBurst(size_t count, const Gradient& gradient, float startSize, float endSize,
                                  double steppedAt, double endsAt);
  /// Bursts playing now, and their live particles.
  size_t BurstCount();
  size_t BurstParticles();

  /// The one pass: takes every noted step and calls `draw(const Particle&, const Color&)` for each live
  /// particle of a running emitter, in draw order.
  template <class Draw>
  void Step(Draw&& draw);
  /// Takes the noted steps without drawing.
  void Settle();

private:
  struct Block {
    uint32_t begin = 0;
    uint32_t count = 0;
    uint32_t aged = 0;  // the first `aged` particles take the pending step
    uint32_t gradient = 0;
    float seconds = 0;
    float startSize = 0;
    float endSize = 0;
    bool pending = false;
    bool running = false;
    bool loose = false;  // a spare block holding particles
  };
  struct SharedGradient {
    Gradient gradient;
    uint32_t users = 0;
  };
  struct Burst {
    Handle handle;
    double steppedAt = 0;
    double endsAt = 0;
    float startSize = 0;
    float endSize = 0;
  };
  struct NoDraw {
    void operator()(const Particle&, const Color&) const {}
  };

  Block& At(Handle& handle);
  const Block& Peek(const Handle& handle) const;
  void Drop(Block& block);
  void ReleaseGradient(uint32_t index);
  void MakeLoose(Block& block, uint32_t spare, bool loose);
  /// Notes each burst's step up to the scaled clock's time, after ending those whose time is up.
  void StepBursts();
  void EndBursts(double now);
  template <class Draw>
  void Carry(Block& block, Particle*& out, Draw& draw);

  std::vector<Particle> particles_;  // blocks, then room; `end_` marks the end of the last
  std::vector<Particle> next_;       // where a pass writes the survivors
  size_t end_ = 0;
  size_t live_ = 0;
  std::vector<Block> placed_;  // by the places of their emitters: the draw order
  std::vector<Block> spares_;
  std::vector<uint32_t> freeSpares_;
  std::vector<uint32_t> loose_;
  std::vector<SharedGradient> gradients_{{Gradient{}, 1}};  // the first, white, for blocks given none
  std::vector<uint32_t> freeGradients_;
  std::vector<Burst> bursts_;  // from `firstBurst_` on, by end time; the ended ones before it go in batches
  size_t firstBurst_ = 0;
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
  block.begin = uint32_t(first - next_.data());
  block.count = uint32_t(out - first);
  block.pending = false;
}

template <class Draw>
void ParticleStore::Step(Draw&& draw) {
  StepBursts();
  if (next_.size() < live_) next_.resize(std::max(live_, 2 * next_.size()));
  Particle* out = next_.data();
  for (Block& block : placed_) Carry(block, out, draw);
  for (uint32_t spare : loose_) Carry(spares_[spare], out, draw);
  end_ = live_ = size_t(out - next_.data());
  particles_.swap(next_);
  pending_ = false;
}

inline void ParticleStore::Settle() {
  if (pending_) Step(NoDraw{});
}

}  // namespace platform::anim
