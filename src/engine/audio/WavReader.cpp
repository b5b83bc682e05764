/*
 * Turns RIFF/WAVE bytes into a Clip of float samples at the mix rate. LoadWav reads a whole file
 * and ParseWav takes bytes from memory; both end in Decode, which finds the chunks, checks the
 * format, converts the samples and resamples them. FindChunks and ReadFormat return an empty
 * string for success or a message that Decode passes to Fail. The byte helpers check no bounds, so
 * the size checks must come before them.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/audio/Resample.h"

namespace platform::audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;

// Little-endian whatever the host's order: bytes 0x44 0xAC give 0xAC44, 44100. The caller makes
// sure that at + 1 is inside `bytes`.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  // Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a signed
  // int.
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool HasId(std::span<const uint8_t> bytes, size_t at, const char* id) {
  return std::memcmp(bytes.data() + at, id, 4) == 0;
}

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

// Views into the caller's bytes, valid only as long as those are. An unset optional means the
// chunk is absent, which is reported differently from an empty one.
struct Chunks {
  std::optional<std::span<const uint8_t>> fmt;
  std::optional<std::span<const uint8_t>> data;
};

// Walks the chunk list after the RIFF header; a chunk that runs past the end of the file is an error.
std::string FindChunks(std::span<const uint8_t> bytes, Chunks& chunks) {
  // Skips "RIFF", the four-byte overall size, which is not checked, and "WAVE".
  size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
  while (at + 8 <= bytes.size()) {
    const uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + 8;
    const bool isData = HasId(bytes, at, "data");
    // Compared by subtraction, as body + size could overflow a 32-bit size_t; the loop condition
    // keeps body within the file.
    if (size > bytes.size() - body) {
      const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
      return "chunk '" + id + "' declares " + std::to_string(size) + " bytes but only " +
             std::to_string(bytes.size() - body) + " remain (file truncated?)";
    }
    // The first chunk of a kind wins; later duplicates are skipped.
    if (HasId(bytes, at, "fmt ") && !chunks.fmt) chunks.fmt = bytes.subspan(body, size);
    if (isData && !chunks.data) chunks.data = bytes.subspan(body, size);
    // A 5-byte body at 20 puts the next header at 26. If the last pad byte is missing, `at` lands
    // one past the end and the loop stops.
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  return {};
}

std::string ReadFormat(std::span<const uint8_t> fmt, Format& format) {
  if (fmt.size() < 16) return "'fmt ' chunk is " + std::to_string(fmt.size()) + " bytes, needs at least 16";
  format.tag = ReadU16(fmt, 0);
  format.channels = ReadU16(fmt, 2);
  format.rate = ReadU32(fmt, 4);
  format.blockAlign = ReadU16(fmt, 12);
  format.bits = ReadU16(fmt, 14);
  if (format.tag == kFormatExtensible) {
    // The sub-format's tag takes bytes 24 and 25.
    if (fmt.size() < 26) return "extensible 'fmt ' chunk is too short for its sub-format";
    format.tag = ReadU16(fmt, 24);  // the sub-format GUID starts with the plain format tag
  }
  const bool pcm = format.tag == kFormatPcm && (format.bits == 8 || format.bits == 16);
  const bool floats = format.tag == kFormatFloat && format.bits == 32;
  if (!pcm && !floats) {
    return "unsupported sample format (tag " + std::to_string(format.tag) + ", " + std::to_string(format.bits) +
           " bits); save it as 8/16-bit PCM or 32-bit float";
  }
  if (format.channels != 1 && format.channels != 2) {
    return std::to_string(format.channels) + " channels; save it as mono or stereo";
  }
  if (format.rate < kMinRate || format.rate > kMaxRate) {
    return "sample rate " + std::to_string(format.rate) + " Hz is outside " + std::to_string(kMinRate) + ".." +
           std::to_string(kMaxRate);
  }
  // Decode steps through the data by bits / 8 alone, so frames with padding would be misread.
  // Stereo 16-bit must give 2 * 16 / 8 = 4. This also rules out a zero blockAlign, by which Decode
  // divides.
  if (format.blockAlign != format.channels * format.bits / 8) {
    return "block align " + std::to_string(format.blockAlign) + " does not match " +
           std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
  }
  return {};
}

float DecodeSample(std::span<const uint8_t> data, size_t at, uint16_t bits) {
  // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
  if (bits == 8) return (static_cast<float>(data[at]) - 128.0f) / 128.0f;
  // The signed cast comes first: 0xFFFF is -1, not 65535.
  if (bits == 16) return static_cast<float>(static_cast<int16_t>(ReadU16(data, at))) / 32768.0f;
  float value;
  const uint32_t raw = ReadU32(data, at);
  std::memcpy(&value, &raw, sizeof value);
  return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;  // a NaN would poison the whole mix
}

ClipLoad Fail(const std::string& label, const std::string& what) { return {nullptr, label + ": " + what}; }

// `label` (the name or the file path) starts every error message.
ClipLoad Decode(std::span<const uint8_t> bytes, const std::string& name, const std::string& label) {
  if (bytes.size() < 12 || !HasId(bytes, 0, "RIFF") || !HasId(bytes, 8, "WAVE")) {
    return Fail(label, "not a RIFF/WAVE file");
  }
  Chunks chunks;
  if (auto error = FindChunks(bytes, chunks); !error.empty()) return Fail(label, error);
  if (!chunks.fmt) return Fail(label, "no 'fmt ' chunk");
  Format format;
  if (auto error = ReadFormat(*chunks.fmt, format); !error.empty()) return Fail(label, error);
  if (!chunks.data) return Fail(label, "no 'data' chunk");
  const std::span<const uint8_t> data = *chunks.data;
  if (data.empty()) return Fail(label, "no samples");
  // A partial last frame would leave the channels uneven or a sample cut short.
  if (data.size() % format.blockAlign != 0) {
    return Fail(label, "data chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
                          std::to_string(format.blockAlign) + "-byte frames");
  }

  const size_t bytesPerSample = format.bits / 8u;
  // Counts samples of all channels, interleaved: 8 bytes of 16-bit stereo make 4 floats, or 2
  // frames.
  std::vector<float> samples(data.size() / bytesPerSample);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = DecodeSample(data, i * bytesPerSample, format.bits);
  samples = ResampleLinear(samples, format.channels, static_cast<int>(format.rate), kMixRate);
  return {std::make_shared<const Clip>(name, format.channels, std::move(samples)), {}};
}

}  // namespace

// The kMaxWavBytes limit is not applied here, only in LoadWav.
ClipLoad ParseWav(std::span<const uint8_t> bytes, const std::string& name) { return Decode(bytes, name, name); }

ClipLoad LoadWav(const std::filesystem::path& path) {
  const std::string name = path.stem().string();
  std::error_code error;
  // The error_code overload reports a missing file as a message instead of throwing.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return Fail(path.string(), "cannot read (" + error.message() + ")");
  // Checked before the buffer is allocated.
  if (size > kMaxWavBytes) {
    return Fail(path.string(),
                std::to_string(size) + " bytes is larger than the " + std::to_string(kMaxWavBytes) + "-byte limit");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream file(path, std::ios::binary);
  // A short read also fails, for instance when the file shrank after its size was taken. An empty
  // file passes and is turned down by Decode.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return Fail(path.string(), "cannot read");
  }
  return Decode(bytes, name, path.string());
}

}  // namespace platform::audio
