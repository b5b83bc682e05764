/*
 * Changes a clip's frame rate by stepping through the input at the ratio of the two rates and
 * blending the two nearest frames of each channel.
 */
#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::audio {

std::vector<float> ResampleLinear(const std::vector<float>& samples, int channels, int fromRate, int toRate) {
  const auto inFrames = static_cast<int64_t>(samples.size()) / channels;
  if (fromRate == toRate || inFrames == 0) return samples;
  // 100 frames from 22050 to 44100 become 200, read 0.5 apart. A non-empty clip keeps at least one
  // frame even when rounding gives 0.
  const auto outFrames =
      std::max<int64_t>(1, std::llround(static_cast<double>(inFrames) * toRate / fromRate));
  const double step = static_cast<double>(fromRate) / toRate;
  std::vector<float> out(static_cast<size_t>(outFrames * channels));
  for (int64_t frame = 0; frame < outFrames; ++frame) {
    const double position = static_cast<double>(frame) * step;
    const auto index = std::min(static_cast<int64_t>(position), inFrames - 1);
    // Past the last input frame there is nothing to blend with, so that frame is held.
    const auto next = std::min(index + 1, inFrames - 1);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    for (int channel = 0; channel < channels; ++channel) {
      const float a = samples[static_cast<size_t>(index * channels + channel)];
      const float b = samples[static_cast<size_t>(next * channels + channel)];
      out[static_cast<size_t>(frame * channels + channel)] = a + (b - a) * fraction;
    }
  }
  return out;
}

}  // namespace platform::audio
