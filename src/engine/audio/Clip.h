#pragma once
// A sound held in memory as float samples at the mix rate, ready for the mixer to read from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

/// The one sample rate every clip is stored at and the mixer renders at, in frames per second.
inline constexpr int kMixRate = 44100;

/// Immutable to its readers, so one clip may be shared by many sources and the audio thread. A generated
/// clip knows its length at once and makes its samples on first read: a sound nothing hears costs nothing.
class Clip {
public:
  /// Builds the interleaved samples of a generated clip; it must give exactly frames × channels of them.
  using Maker = std::function<std::vector<float>()>;

  /// `samples` interleaved (mono or stereo) at kMixRate; `channels` is 1 or 2.
  Clip(std::string name, int channels, std::vector<float> samples);
  /// A clip `frames` long whose samples `make` builds on the first read or Prepare.
  Clip(std::string name, int channels, int64_t frames, Maker make);

  /// Registry name, e.g. "coin".
  const std::string& Name() const { return name_; }
  /// 1 (mono) or 2 (stereo, left first).
  int Channels() const { return channels_; }
  /// Number of frames (one sample per channel each).
  int64_t Frames() const { return frames_; }
  /// Playing time at pitch 1, in seconds.
  double LengthSeconds() const { return static_cast<double>(frames_) / kMixRate; }
  /// Sample of `channel` (0 left, 1 right) at `frame`; a mono clip gives the same sample to both.
  float Sample(int64_t frame, int channel) const {
    return Samples()[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
  }
  /// All samples, interleaved; a generated clip makes them now if it has not yet. Safe from any thread.
  std::span<const float> Samples() const;
  /// Makes a generated clip's samples now, so that its first read (on the audio thread) does not.
  void Prepare() const { Samples(); }

private:
  std::string name_;
  int channels_;
  int64_t frames_;
  mutable Maker make_;
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

/// Shared, read-only clip as sources and the library hold it.
using ClipRef = std::shared_ptr<const Clip>;

}  // namespace platform::audio
