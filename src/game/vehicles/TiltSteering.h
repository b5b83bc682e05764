#pragma once
// Steering by tilting the phone. The lean toward the screen's right is measured from the lean the phone
// had when the run's steering began, so whatever way the player holds it then is straight ahead; a few
// degrees either side of that still steer straight, so a hand's tremor does not weave the car.
#include "engine/input/InputState.h"

#include <optional>

namespace Velkaro {

class TiltSteering {
public:
  float deadZone = 4;   ///< degrees either side of the neutral lean that steer straight
  float fullTilt = 25;  ///< degrees from the neutral lean that steer fully; more steers no harder

  /// The steering value (-1 full left to 1 full right) of the tilt the input holds now. The first
  /// reading since the last calibration becomes the neutral lean; before any reading it is 0.
  float Steer(const platform::InputState& input);
  /// Forgets the neutral lean: the next reading is straight ahead.
  void Recalibrate() { neutral_.reset(); }
  /// The neutral lean in degrees, once a reading gave it.
  std::optional<float> neutral() const { return neutral_; }

private:
  std::optional<float> neutral_;
};

}  // namespace Velkaro
