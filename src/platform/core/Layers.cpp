/*
 * Looks up layer indices by name in one shared table.
 */
#include "platform/core/Layers.h"

namespace platform {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "IgnoreRaycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int Layers::Find(std::string_view name) const {
  // Slot 3 gets no name above, so an empty name could match it.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

Layers& layers() {
  static Layers table;
  return table;
}

}  // namespace platform
