/*
 * Keeps the table that maps layer names to the bit positions used in masks, and works out which
 * layers casts without a mask see.
 */
#include "engine/core/Layers.h"

namespace platform {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "IgnoreRaycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int Layers::Find(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first free layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

void Layers::SetSkippedByDefaultCasts(int layer, bool skipped) {
  const uint32_t bit = LayerMask::Of(layer).bits;
  skippedByDefaultCasts_ = skipped ? skippedByDefaultCasts_ | bit : skippedByDefaultCasts_ & ~bit;
}

LayerMask Layers::DefaultRayMask() const {
  // Without an "IgnoreRaycast" layer, Of(-1) is 0 and removes nothing.
  return {LayerMask::All().bits & ~LayerMask::Of(ignoreRayCasts()).bits & ~skippedByDefaultCasts_};
}

Layers& layers() {
  static Layers table;
  return table;
}

}  // namespace platform
