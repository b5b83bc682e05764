/*
 * Assembles WAV files in memory from the inside out: sample helpers and FmtBody give chunk bodies,
 * Chunk adds the id and size, and Riff wraps the chunks into a file. Sizes and alignment are
 * worked out by default but can be overridden, and the result can be parsed directly or saved with
 * WriteFile.
 */
#pragma once
// Builds WAV files byte by byte, so a test can make exactly the damage it wants to check.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace audio_test {

using Bytes = std::vector<uint8_t>;

// Low byte first, as WAV stores its numbers; bits above the lower 16 are dropped.
inline void PutU16(Bytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(Bytes& bytes, uint32_t value) {
  PutU16(bytes, value & 0xFFFFu);
  PutU16(bytes, value >> 16);
}

struct Format {
  uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: the right value
};

// Gives the 16 bytes of a plain format chunk. For 16-bit stereo the block align is 2 * 16 / 8 = 4,
// and the byte rate at 44100 Hz is 176400. An overridden align also changes the byte rate.
inline Bytes FmtBody(const Format& format) {
  Bytes body;
  const uint16_t align = format.blockAlign >= 0 ? static_cast<uint16_t>(format.blockAlign)
                                                : static_cast<uint16_t>(format.channels * format.bits / 8);
  PutU16(body, format.tag);
  PutU16(body, format.channels);
  PutU32(body, format.rate);
  PutU32(body, format.rate * align);
  PutU16(body, align);
  PutU16(body, format.bits);
  return body;
}

// `declaredSize` < 0 writes the body's real size.
inline Bytes Chunk(const char* id, const Bytes& body, int64_t declaredSize = -1) {
  // Reads exactly four characters, so shorter ids need their trailing space, as in "fmt ".
  Bytes chunk(id, id + 4);
  PutU32(chunk, declaredSize >= 0 ? static_cast<uint32_t>(declaredSize) : static_cast<uint32_t>(body.size()));
  chunk.insert(chunk.end(), body.begin(), body.end());
  // Chunks start at even offsets. The padding byte is not counted in the size written above.
  if (body.size() % 2 == 1) chunk.push_back(0);
  return chunk;
}

inline Bytes Riff(std::initializer_list<Bytes> chunks) {
  Bytes inner{'W', 'A', 'V', 'E'};
  for (const Bytes& chunk : chunks) inner.insert(inner.end(), chunk.begin(), chunk.end());
  Bytes riff{'R', 'I', 'F', 'F'};
  // The size covers "WAVE" and the chunks, but not the eight bytes of "RIFF" and the size itself.
  PutU32(riff, static_cast<uint32_t>(inner.size()));
  riff.insert(riff.end(), inner.begin(), inner.end());
  return riff;
}

inline Bytes Pcm16(std::initializer_list<int16_t> samples) {
  Bytes bytes;
  for (int16_t sample : samples) PutU16(bytes, static_cast<uint16_t>(sample));
  return bytes;
}

inline Bytes Float32(std::initializer_list<float> samples) {
  Bytes bytes;
  for (float sample : samples) {
    uint32_t raw;
    // Copies the bit pattern, so even a NaN is written as it is.
    std::memcpy(&raw, &sample, sizeof raw);
    PutU32(bytes, raw);
  }
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace audio_test
