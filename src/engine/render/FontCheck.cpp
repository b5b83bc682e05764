#include "engine/render/FontCheck.h"

#include <utility>

#include "engine/render/FontBytes.h"

namespace platform::render {
namespace {

using namespace font_bytes;

constexpr uint32_t kCmap = Tag("cmap"), kHead = Tag("head"), kHhea = Tag("hhea"), kMaxp = Tag("maxp");
constexpr uint32_t kHmtx = Tag("hmtx"), kLoca = Tag("loca"), kGlyf = Tag("glyf");

// A character map subtable as the reader takes it: `at` is its place in the file, `room` the bytes
// left in the cmap table from there, `glyphs` the glyph count every mapped glyph must stay under.
struct Subtable {
  const Bytes& data;
  uint64_t at, room, glyphs;

  uint32_t U16(uint64_t offset) const { return Read16(data, at + offset); }
  uint32_t U32(uint64_t offset) const { return Read32(data, at + offset); }
};

// Format 0: one byte per code point.
std::string CheckByteMap(const Subtable& s) {
  if (s.room < 6) return "a character map cut short";
  const uint64_t length = s.U16(2);
  if (length < 6 || length > s.room) return "a character map longer than its table";
  for (uint64_t i = 6; i < length; ++i) {
    if (s.data[s.at + i] >= s.glyphs) return "a character mapped to a glyph it does not have";
  }
  return "";
}

// Format 6: one run of code points.
std::string CheckTrimmedMap(const Subtable& s) {
  if (s.room < 10) return "a character map cut short";
  const uint64_t length = s.U16(2), count = s.U16(8);
  if (length > s.room) return "a character map longer than its table";
  if (10 + 2 * count > length) return "character map entries past the end of the map";
  for (uint64_t i = 0; i < count; ++i) {
    if (s.U16(10 + 2 * i) >= s.glyphs) return "a character mapped to a glyph it does not have";
  }
  return "";
}

// Format 4: the reader binary-searches the segment ends with the search fields as given, so the
// furthest segment they can reach must be one the map has.
std::string CheckSegmentMap(const Subtable& s) {
  if (s.room < 14) return "a character map cut short";
  const uint64_t length = s.U16(2), segments = s.U16(6) >> 1;
  if (length > s.room) return "a character map longer than its table";
  if (segments == 0) return "a character map without segments";
  if (16 + 8 * segments > length) return "character map segments past the end of the map";
  uint64_t reach = s.U16(12) >> 1;
  const uint64_t range = s.U16(8) >> 1, steps = s.U16(10);
  for (uint64_t k = 1; k <= steps && (range >> k) > 0; ++k) reach += range >> k;
  if (reach >= segments) return "a character map whose search runs past its segments";
  const uint64_t ends = 14, starts = 16 + 2 * segments, deltas = 16 + 4 * segments, ranges = 16 + 6 * segments;
  // Glyph ids read through range offsets, as +1/-1 marks where each run of reads starts and ends; a
  // range offset may be odd, so runs on odd and even bytes are counted apart.
  std::vector<int> reads(length + 2, 0);
  for (uint64_t item = 0; item < segments; ++item) {
    const uint64_t first = s.U16(starts + 2 * item), last = s.U16(ends + 2 * item);
    if (first > last) continue;  // the reader never maps a code point through it
    const uint64_t rangeOffset = s.U16(ranges + 2 * item);
    if (rangeOffset == 0) {
      const uint64_t lowest = (first + s.U16(deltas + 2 * item)) & 0xffff;
      if (lowest + (last - first) >= s.glyphs) return "a character mapped to a glyph it does not have";
      continue;
    }
    const uint64_t from = ranges + 2 * item + rangeOffset, to = from + 2 * (last - first);
    if (to + 2 > length) return "character map glyph ids past the end of the map";
    ++reads[from];
    --reads[to + 2];
  }
  int covering[2] = {0, 0};
  for (uint64_t at = 0; at < length; ++at) {
    covering[at % 2] += reads[at];
    if (covering[at % 2] > 0 && s.U16(at) >= s.glyphs) return "a character mapped to a glyph it does not have";
  }
  return "";
}

// Formats 12 and 13: groups of code points, to consecutive glyphs or all to one.
std::string CheckGroupMap(const Subtable& s, bool manyToOne) {
  if (s.room < 16) return "a character map cut short";
  const uint64_t length = s.U32(4), groups = s.U32(12);
  if (length > s.room) return "a character map longer than its table";
  if (16 + 12 * groups > length) return "character map groups past the end of the map";
  for (uint64_t i = 0; i < groups; ++i) {
    const uint64_t group = 16 + 12 * i, first = s.U32(group), last = s.U32(group + 4), glyph = s.U32(group + 8);
    if (first > last) continue;
    if (glyph + (manyToOne ? 0 : last - first) >= s.glyphs) return "a character mapped to a glyph it does not have";
  }
  return "";
}

// The reader takes the last Unicode subtable listed and follows only some formats.
std::string CheckCharacterMap(const Bytes& data, const TableSpan& cmap, uint64_t glyphs) {
  const uint64_t records = Read16(data, cmap.offset + 2);
  if (4 + 8 * records > cmap.length) return "character map records past the end of its table";
  bool found = false;
  uint64_t chosen = 0;
  for (uint64_t i = 0; i < records; ++i) {
    const uint64_t record = cmap.offset + 4 + 8 * i;
    const uint32_t platform = Read16(data, record), encoding = Read16(data, record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      found = true;
      chosen = Read32(data, record + 4);
    }
  }
  if (!found) return "no Unicode character map";
  if (chosen + 2 > cmap.length) return "a character map past the end of its table";
  const Subtable map{data, cmap.offset + chosen, cmap.length - chosen, glyphs};
  switch (const uint32_t format = map.U16(0)) {
    case 0: return CheckByteMap(map);
    case 4: return CheckSegmentMap(map);
    case 6: return CheckTrimmedMap(map);
    case 12:
    case 13: return CheckGroupMap(map, format == 13);
    default: return "character map format " + std::to_string(format) + ", which the reader cannot follow";
  }
}

// Why the glyph index does not fit the glyph data ("" when it does): the reader takes a glyph's place
// from the location table and its advance from the metrics table without checking either. Called
// once the table directory is known to fit.
std::string CheckGlyphIndex(const Bytes& data, uint64_t tables) {
  const TableSpan head = FindTable(data, tables, kHead), hhea = FindTable(data, tables, kHhea);
  const TableSpan maxp = FindTable(data, tables, kMaxp), hmtx = FindTable(data, tables, kHmtx);
  const uint64_t glyphs = Read16(data, maxp.offset + 4), metrics = Read16(data, hhea.offset + 34);
  if (glyphs == 0) return "no glyphs";
  if (ReadSigned16(data, hhea.offset + 4) <= ReadSigned16(data, hhea.offset + 6)) return "a line height of zero or less";
  if (metrics == 0 || metrics > glyphs || hmtx.length < 4 * metrics + 2 * (glyphs - metrics)) {
    return "metrics for fewer glyphs than it has";
  }
  if (std::string problem = CheckCharacterMap(data, FindTable(data, tables, kCmap), glyphs); !problem.empty()) {
    return problem;
  }
  const TableSpan loca = FindTable(data, tables, kLoca), glyf = FindTable(data, tables, kGlyf);
  const uint32_t longOffsets = Read16(data, head.offset + 50);
  if (longOffsets > 1) return "an unknown glyph location format";
  const uint64_t entry = longOffsets ? 4 : 2;
  if (loca.length < entry * (glyphs + 1)) return "glyph locations for fewer glyphs than it has";
  for (uint64_t i = 0; i <= glyphs; ++i) {
    const uint64_t at = loca.offset + entry * i;
    const uint64_t place = longOffsets ? Read32(data, at) : 2 * Read16(data, at);
    if (place > glyf.length) return "a glyph located past the end of its glyph table";
  }
  return KerningProblem(data);
}

}  // namespace

// Tables the reader reads fields of at fixed places must also be long enough to hold them.
std::string FontTablesProblem(const Bytes& data) {
  const uint64_t size = data.size();
  if (size < 12) return "shorter than its header";
  if (Read32(data, 0) == 0x74746366) return "a font collection, not a single font";  // "ttcf"
  const uint64_t tables = TableCount(data);
  if (12 + 16 * tables > size) return "cut short inside its table directory";
  // Outlines only as quadratic contours: the reader takes the other kind's offsets wholly on trust.
  constexpr std::pair<uint32_t, uint32_t> kRequired[] = {{kCmap, 4}, {kHead, 54}, {kHhea, 36}, {kMaxp, 6},
                                                         {kHmtx, 0}, {kLoca, 0}, {kGlyf, 0}};
  for (const auto& required : kRequired) {
    if (!FindTable(data, tables, required.first).found) return "missing a table it needs";
  }
  for (uint64_t i = 0; i < tables; ++i) {
    const uint64_t entry = 12 + 16 * i;
    const uint64_t offset = Read32(data, entry + 8), length = Read32(data, entry + 12);
    if (offset + length > size) return "cut short: a table runs past the end of the file";
    for (const auto& [tag, least] : kRequired) {
      if (Read32(data, entry) == tag && length < least) return "has a table too short to read";
    }
  }
  return CheckGlyphIndex(data, tables);
}

}  // namespace platform::render
