#pragma once
// A non-owning reference to one audio source in a mixer.
#include <cstdint>

namespace platform::audio {

/// Slot index plus generation; generation 0 is the empty handle. A handle to a destroyed source stays
/// stale forever (the slot's generation moves on), so every mixer call on it is a harmless no-op.
struct SourceHandle {
  uint32_t index = 0;       ///< slot in the mixer
  uint32_t generation = 0;  ///< 0 means empty
  bool IsEmpty() const { return generation == 0; }
  friend bool operator==(const SourceHandle&, const SourceHandle&) = default;
};

}  // namespace platform::audio
