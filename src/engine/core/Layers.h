#pragma once
// The 32 object layers, named by data ("assets/layers.json"), and masks of them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
  uint32_t bits = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static LayerMask All() { return {0xffffffffu}; }
  static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

class Layers {
public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;

  Layers();
  /// Index of a named layer, or -1.
  int Find(std::string_view name) const;
  const std::string& Name(int layer) const { return names_.at(layer); }
  /// Names layer `layer`; an empty name frees it.
  void SetName(int layer, std::string name) { names_.at(layer) = std::move(name); }
  /// The layer that casts without a mask do not see, or -1.
  int ignoreRayCasts() const { return Find("IgnoreRaycast"); }
  /// Leaves `layer` out of (or puts it back into) what casts without a mask see.
  void SetSkippedByDefaultCasts(int layer, bool skipped);
  /// What casts without a mask see: every layer but the "ignore ray casts" one and the skipped ones.
  LayerMask DefaultRayMask() const;

private:
  std::array<std::string, kCount> names_;
  uint32_t skippedByDefaultCasts_ = 0;
};

/// The process-wide layer table.
Layers& layers();

}  // namespace platform
