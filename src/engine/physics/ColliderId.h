#pragma once
// Handles and layer masks of the collision world.
#include <compare>
#include <cstdint>

namespace platform::physics {

/// Bit i stands for layer i (0..31).
using LayerBits = std::uint32_t;
/// Number of collision layers.
inline constexpr int kLayerCount = 32;
/// Every layer.
inline constexpr LayerBits kAllLayers = 0xffffffffu;
/// Passed as the world's "ignore ray casts" layer when there is none.
inline constexpr int kNoLayer = -1;

/// Generational handle of a collider: slot plus the slot's generation. Generation 0 is the empty id; the id of a
/// removed collider never resolves again because its slot's generation moves on.
struct ColliderId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  /// True for the default (empty) id.
  bool IsEmpty() const { return generation == 0; }
  friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

}  // namespace platform::physics
