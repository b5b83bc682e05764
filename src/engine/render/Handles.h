#pragma once
// Generational handles for renderer objects: a handle of a removed object reads as stale, and its
// slot can be reused without the old handle reaching the new object.
#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::render {

/// Index plus generation; generation 0 means empty.
template <typename Tag>
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const Handle&) const = default;
};

/// Stores values under handles, reusing freed slots.
template <typename T, typename Tag>
class HandlePool {
public:
  using Id = Handle<Tag>;

  /// Stores `value`; returns its handle.
  Id Insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.value.emplace(std::move(value));
    ++live_;
    return {index, slot.generation};
  }

  /// The value under `id`, or null when `id` is empty or stale.
  T* Find(Id id) {
    if (!id || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }

  /// Removes the value under `id`; false when it was empty or stale.
  bool Erase(Id id) {
    if (!Find(id)) return false;
    Slot& slot = slots_[id.index];
    slot.value.reset();
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    free_.push_back(id.index);
    --live_;
    return true;
  }

  /// The value in slot `index` regardless of generation (internal back-references); must be live.
  T& AtIndex(uint32_t index) {
    assert(index < slots_.size() && slots_[index].value);
    return *slots_[index].value;
  }

  /// Number of live values.
  size_t Size() const { return live_; }

private:
  struct Slot {
    uint32_t generation = 1;
    std::optional<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace platform::render
