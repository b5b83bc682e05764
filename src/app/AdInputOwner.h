#pragma once
// A full-screen ad owns the input while it is up, as it does on a phone: keys, gamepads, scripts and
// replays reach only the ad. Its close button holds the focus, so "Submit" closes it, and "Cancel"
// (Escape, a gamepad's B) is Back; a tap lands on its close button or goes through the ad. A rewarded
// video closed early pays nothing. The taps come through the input step, so recordings keep them.
#include "engine/input/InputOwner.h"
#include "engine/kits/SimulatedAdsSdk.h"

namespace platform::app {

class AdInputOwner final : public InputOwner {
public:
  explicit AdInputOwner(kits::SimulatedAdsSdk& ads) : ads_(ads) {}

  bool OwnsInput() const override;
  void OnOwnedPress(std::string_view button) override;
  void OnOwnedPointerPress(Vec2 pixel) override;

private:
  kits::SimulatedAdsSdk& ads_;
};

}  // namespace platform::app
