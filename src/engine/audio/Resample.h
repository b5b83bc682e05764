#pragma once
// Sample-rate conversion for clips loaded at a rate other than the mix rate.
#include <vector>

namespace platform::audio {

/// Converts interleaved `samples` with `channels` channels from `fromRate` to `toRate` (frames per second)
/// by linear interpolation; the result keeps the same playing time, rounded to whole frames.
std::vector<float> ResampleLinear(const std::vector<float>& samples, int channels, int fromRate, int toRate);

}  // namespace platform::audio
