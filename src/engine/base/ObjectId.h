#pragma once
// Generational id of a scene object: a slot index plus the slot's generation. Generation 0 is empty;
// a destroyed object's id never resolves again, because its slot's generation moves on.
#include <cstdint>
#include <functional>

namespace platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool empty() const { return generation == 0; }
  uint64_t packed() const { return (uint64_t(generation) << 32) | index; }
  static ObjectId FromPacked(uint64_t p) { return {uint32_t(p & 0xffffffffu), uint32_t(p >> 32)}; }
  friend bool operator==(ObjectId, ObjectId) = default;
  friend auto operator<=>(ObjectId a, ObjectId b) { return a.packed() <=> b.packed(); }
};

}  // namespace platform

template <>
struct std::hash<platform::ObjectId> {
  size_t operator()(platform::ObjectId id) const noexcept { return std::hash<uint64_t>{}(id.packed()); }
};
