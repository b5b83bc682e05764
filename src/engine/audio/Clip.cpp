/*
 * Holds a clip's samples either from the start or behind a maker that runs on the first read,
 * while name, channels and length are known at once in both cases.
 */
#include "engine/audio/Clip.h"

#include <cassert>

namespace platform::audio {

Clip::Clip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frames_(0), samples_(std::move(samples)) {
  assert((channels_ == 1 || channels_ == 2) && "a clip is mono or stereo");
  assert(samples_.size() % static_cast<size_t>(channels_) == 0 && "samples must fill whole frames");
  frames_ = static_cast<int64_t>(samples_.size() / static_cast<size_t>(channels_));
}

Clip::Clip(std::string name, int channels, int64_t frames, Maker make)
    : name_(std::move(name)), channels_(channels), frames_(frames), make_(std::move(make)) {
  assert((channels_ == 1 || channels_ == 2) && "a clip is mono or stereo");
  assert(frames_ >= 0 && make_ && "a generated clip has a length and a maker");
}

std::span<const float> Clip::Samples() const {
  // Threads that arrive together wait here until one of them has made the samples; a clip built
  // from samples has no maker and returns at once.
  std::call_once(made_, [this] {
    if (!make_) return;
    samples_ = make_();
    make_ = nullptr;
    assert(samples_.size() == static_cast<size_t>(frames_ * channels_) && "the maker gave the wrong length");
    // With asserts off, a wrong length is cut or filled with silence to match what Frames() has
    // already promised.
    samples_.resize(static_cast<size_t>(frames_ * channels_), 0.0f);  // never read past the end
  });
  return samples_;
}

}  // namespace platform::audio
