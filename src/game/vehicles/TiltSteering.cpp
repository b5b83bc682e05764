/*
 * Turns the phone's lean, relative to a remembered neutral lean, into a steering value.
 */
#include "game/vehicles/TiltSteering.h"

#include <algorithm>
#include <cmath>

namespace Velkaro {

namespace {
constexpr float kQuarterTurn = 90;  // degrees in a full tilt axis
}  // namespace

float TiltSteering::Steer(const platform::InputState& input) {
  if (!input.AxisReported(platform::kTiltAxis)) return 0;
  const float lean = input.Axis(platform::kTiltAxis) * kQuarterTurn;
  if (!neutral_) neutral_ = lean;
  const float fromNeutral = lean - *neutral_;
  // Measured from the dead zone's edge, so steering grows from 0 without a jump: 14.5 degrees
  // gives 10.5 / 21 = 0.5.
  const float beyond = std::abs(fromNeutral) - deadZone;
  if (beyond <= 0) return 0;
  const float span = std::max(fullTilt - deadZone, 1.0f);
  return std::copysign(std::min(beyond / span, 1.0f), fromNeutral);
}

}  // namespace Velkaro
