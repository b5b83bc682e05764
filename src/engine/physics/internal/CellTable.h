#pragma once
// Grid cells by key in one array, open addressing with linear probing: finding a cell reads its slot and perhaps
// the next, where a node-based map reads a bucket, a node before it and the node. An emptied cell leaves a marker
// that probes pass over, and its memory waits (a few cells' worth) for the next cell made, so that boxes moving
// from cell to cell do not allocate. The markers go when the table is rebuilt, which happens only as a cell is
// made and which moves every cell (Make says so). Keys are any but the two largest.
// Internal to the physics folder.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::physics {

template <typename Cell>
class CellTable {
public:
  bool empty() const { return live_ == 0; }

  /// The cell of `key`, or null.
  Cell* Find(std::uint64_t key) {
    Slot* slot = SlotOf(key);
    return slot ? &slot->cell : nullptr;
  }

  const Cell* Find(std::uint64_t key) const { return const_cast<CellTable*>(this)->Find(key); }

  /// Makes the empty cell of `key`, which must not have one. Sets `moved` when every cell moved to make room (a
  /// pointer to any cell taken before is then stale).
  Cell& Make(std::uint64_t key, bool& moved) {
    moved = 4 * (live_ + marked_ + 1) > 3 * slots_.size();
    if (moved) Rebuild();
    for (size_t at = Home(key);; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.key != kFree && slot.key != kMarked) continue;
      if (slot.key == kMarked) --marked_;
      slot.key = key;
      ++live_;
      if (!spare_.empty()) {
        slot.cell = std::move(spare_.back());
        spare_.pop_back();
      }
      return slot.cell;
    }
  }

  /// Drops the cell of `key`, which must be empty; nothing when there is none.
  void Drop(std::uint64_t key) {
    Slot* slot = SlotOf(key);
    if (!slot) return;
    slot->key = kMarked;
    --live_;
    ++marked_;
    if (spare_.size() < kSpareCells) spare_.push_back(std::move(slot->cell));
    slot->cell = Cell();
  }

private:
  static constexpr std::uint64_t kFree = ~std::uint64_t(0);
  static constexpr std::uint64_t kMarked = kFree - 1;  // an emptied cell: probes go on past it
  static constexpr size_t kMinSlots = 16;
  // Enough for the cells that moving boxes leave and enter in a frame.
  static constexpr size_t kSpareCells = 1024;

  struct Slot {
    std::uint64_t key = kFree;
    Cell cell;
  };

  size_t Home(std::uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  Slot* SlotOf(std::uint64_t key) {
    if (slots_.empty()) return nullptr;
    for (size_t at = Home(key);; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.key == key) return &slot;
      if (slot.key == kFree) return nullptr;
    }
  }

  // Room for twice the live cells and the one being made; the emptied cells' memory goes.
  void Rebuild() {
    std::vector<Slot> old;
    old.swap(slots_);
    const size_t size = std::bit_ceil(std::max(kMinSlots, 2 * (live_ + 1)));
    slots_.resize(size);
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    marked_ = 0;
    for (Slot& slot : old) {
      if (slot.key == kFree || slot.key == kMarked) continue;
      for (size_t at = Home(slot.key);; at = (at + 1) & mask_) {
        if (slots_[at].key != kFree) continue;
        slots_[at].key = slot.key;
        slots_[at].cell = std::move(slot.cell);
        break;
      }
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  int shift_ = 64;
  size_t live_ = 0;
  size_t marked_ = 0;
  std::vector<Cell> spare_;  // emptied cells, kept for their memory
};

}  // namespace platform::physics
