#pragma once
// Keeps the summed mix inside [-1, 1] without the harsh edge of a hard clamp.

namespace platform::audio {

/// Below this magnitude the limiter passes samples through unchanged.
inline constexpr float kLimiterKnee = 0.8f;

/// Identity for |x| <= kLimiterKnee; above it bends smoothly towards ±1, never reaching past it.
float SoftLimit(float x);

}  // namespace platform::audio
