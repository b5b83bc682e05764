#pragma once
// Reading a TrueType font's bytes for the font checks: big-endian fields and the table directory.
// Callers check that a field lies inside the bytes before reading it.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::render::font_bytes {

using Bytes = std::vector<unsigned char>;

inline uint32_t Read16(const Bytes& d, uint64_t at) { return uint32_t(d[at]) << 8 | d[at + 1]; }

inline uint32_t Read32(const Bytes& d, uint64_t at) { return Read16(d, at) << 16 | Read16(d, at + 2); }

inline int32_t ReadSigned16(const Bytes& d, uint64_t at) { return int16_t(Read16(d, at)); }

constexpr uint32_t Tag(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint8_t(name[3]);
}

/// Where a table lies in the file, as the directory gives it.
struct TableSpan {
  bool found = false;
  uint64_t offset = 0, length = 0;
  uint64_t End() const { return offset + length; }
};

/// The first directory entry with `tag`, as the font reader takes it; a directory of `tables` entries
/// known to fit the bytes.
inline TableSpan FindTable(const Bytes& data, uint64_t tables, uint32_t tag) {
  for (uint64_t i = 0; i < tables; ++i) {
    const uint64_t entry = 12 + 16 * i;
    if (Read32(data, entry) == tag) return {true, Read32(data, entry + 8), Read32(data, entry + 12)};
  }
  return {};
}

inline uint64_t TableCount(const Bytes& data) { return Read16(data, 4); }

/// Why the kerning the reader will use (pair positioning when the font has it, else the kern table)
/// would lead it out of its table; empty when it stays inside. For a directory known to fit.
std::string KerningProblem(const Bytes& data);

}  // namespace platform::render::font_bytes
