#pragma once
// Reads RIFF/WAVE sound files: 8- and 16-bit PCM and 32-bit float, mono or stereo, any common rate
// (resampled to the mix rate). Bad files give an error message, never a crash.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/Clip.h"

namespace platform::audio {

/// Outcome of a load: the clip, or a message saying what is wrong with which file.
struct ClipLoad {
  ClipRef clip;       ///< set on success
  std::string error;  ///< set on failure
  explicit operator bool() const { return clip != nullptr; }
};

/// Largest WAV file accepted, in bytes; guards against a damaged size field asking for gigabytes.
inline constexpr uintmax_t kMaxWavBytes = 64u << 20;

/// Loads the file at `path`; the clip is named after the file's stem ("coin.wav" → "coin").
ClipLoad LoadWav(const std::filesystem::path& path);
/// Decodes WAV bytes already in memory; `name` names the clip and starts every error message.
ClipLoad ParseWav(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace platform::audio
