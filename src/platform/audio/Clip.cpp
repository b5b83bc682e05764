/*
 * Takes over a clip's float samples and counts its frames, a frame being one sample per channel.
 */
#include "platform/audio/Clip.h"

#include <cassert>

namespace platform::audio {

Clip::Clip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frames_(0), samples_(std::move(samples)) {
  assert((channels_ == 1 || channels_ == 2) && "a clip is mono or stereo");
  assert(samples_.size() % static_cast<size_t>(channels_) == 0 && "samples must fill whole frames");
  // Six stereo samples make 3 frames; no samples make 0.
  frames_ = static_cast<int64_t>(samples_.size() / static_cast<size_t>(channels_));
}

}  // namespace platform::audio
