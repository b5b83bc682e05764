#include "engine/audio/Limiter.h"

#include <cmath>

namespace platform::audio {

float SoftLimit(float x) {
  const float magnitude = std::fabs(x);
  if (!(magnitude > kLimiterKnee)) return std::isnan(x) ? 0.0f : x;
  // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
  const float headroom = 1.0f - kLimiterKnee;
  const float bent = kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
  return std::copysign(bent, x);
}

}  // namespace platform::audio
