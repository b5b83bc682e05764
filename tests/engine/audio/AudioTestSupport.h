#pragma once
// Small clips with known samples and helpers that render a mixer, for exact checks of the output.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/audio/Mixer.h"

namespace audio_test {

using platform::audio::Clip;
using platform::audio::ClipRef;

// Levels stay below the limiter's knee so the mixer's output can be compared exactly.
inline ClipRef Constant(float value, int frames) {
  return std::make_shared<const Clip>("constant", 1, std::vector<float>(static_cast<size_t>(frames), value));
}

// Sample i is i / 200: linear interpolation between neighbours gives exactly position / 200.
inline ClipRef Ramp(int frames) {
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<float>(i) / 200.0f;
  return std::make_shared<const Clip>("ramp", 1, std::move(samples));
}

// Mixes `frames` frames and returns the left channel.
inline std::vector<float> MixLeft(platform::audio::Mixer& mixer, int frames) {
  std::vector<float> stereo(2 * static_cast<size_t>(frames));
  mixer.Mix(stereo.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = stereo[2 * static_cast<size_t>(i)];
  return left;
}

}  // namespace audio_test
