#pragma once
// Something on screen that owns the input while it is up (a full-screen ad): every press goes to it and
// none reaches the game, whichever source sent it (a device, an input script, a replay). Releases and
// pointer moves still arrive, so nothing held before stays stuck; axis values wait until it lets go.
#include "engine/base/Math.h"

#include <string_view>

namespace platform {

class InputOwner {
public:
  virtual ~InputOwner() = default;
  /// Whether it owns the input now; asked once a frame, at the input step.
  virtual bool OwnsInput() const = 0;
  /// A press it took, as the virtual button it stands for ("Submit", "Cancel"); a key bound to no button
  /// is taken without a call.
  virtual void OnOwnedPress(std::string_view button) = 0;
  /// A pointer press it took, at `pixel` (window pixels from the top-left).
  virtual void OnOwnedPointerPress(Vec2 /*pixel*/) {}
};

}  // namespace platform
