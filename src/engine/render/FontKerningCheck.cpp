// The reader looks kerning up for every pair of glyphs it places, following the offsets and counts of
// the pair positioning table (or of the kern table when there is none) without checking them. This
// walks every place such a lookup can read.
#include <algorithm>

#include "engine/render/FontBytes.h"

namespace platform::render::font_bytes {
namespace {

// Every lookup is walked for every pair of glyphs placed, so their number bounds the cost of a line.
constexpr uint64_t kMostLookups = 1024;
constexpr uint64_t kMostPairSubtables = 256;

constexpr const char* kPast = "kerning past the end of its table";

// One table's bytes; places are offsets into the whole file.
struct Table {
  const Bytes& data;
  uint64_t start, end;

  bool Holds(uint64_t at, uint64_t size) const { return at >= start && at + size <= end; }
  uint32_t U16(uint64_t at) const { return Read16(data, at); }
};

std::string KernTableProblem(const Table& kern) {
  const uint64_t s = kern.start;
  if (!kern.Holds(s, 4)) return kPast;
  if (kern.U16(s + 2) < 1) return "";  // no subtable: the reader stops here
  if (!kern.Holds(s, 10)) return kPast;
  if (kern.U16(s + 8) != 1) return "";  // not horizontal pairs: the reader stops here
  if (!kern.Holds(s, 12) || !kern.Holds(s + 18, 6 * uint64_t(kern.U16(s + 10)))) return kPast;
  return "";
}

// The highest index a glyph can take in the coverage table at `at` (-1 when none), or false when the
// table runs past its bytes.
bool CoverageReach(const Table& t, uint64_t at, int64_t& highest) {
  highest = -1;
  if (!t.Holds(at, 2)) return false;
  const uint32_t format = t.U16(at);
  if (format != 1 && format != 2) return true;  // the reader finds nothing in it
  if (!t.Holds(at, 4)) return false;
  const uint64_t count = t.U16(at + 2);
  if (format == 1) {
    highest = int64_t(count) - 1;
    return t.Holds(at + 4, 2 * count);
  }
  if (!t.Holds(at + 4, 6 * count)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t range = at + 4 + 6 * i, first = t.U16(range), last = t.U16(range + 2);
    if (first <= last) highest = std::max(highest, int64_t(t.U16(range + 4) + last - first));
  }
  return true;
}

bool ClassDefinitionFits(const Table& t, uint64_t at) {
  if (!t.Holds(at, 2)) return false;
  switch (t.U16(at)) {
    case 1: return t.Holds(at, 6) && t.Holds(at + 6, 2 * uint64_t(t.U16(at + 4)));
    case 2: return t.Holds(at, 4) && t.Holds(at + 4, 6 * uint64_t(t.U16(at + 2)));
    default: return true;  // the reader gives no class
  }
}

// The reader takes only x advances of the first glyph (value formats 4 and 0); for other subtables it
// reads just the formats.
bool PairSubtableFits(const Table& t, uint64_t table) {
  if (!t.Holds(table, 4)) return false;
  int64_t highest = -1;
  if (!CoverageReach(t, table + t.U16(table + 2), highest)) return false;
  const uint32_t format = t.U16(table);
  if (highest < 0 || (format != 1 && format != 2)) return true;
  if (!t.Holds(table, 8)) return false;
  if (t.U16(table + 4) != 4 || t.U16(table + 6) != 0) return true;
  if (format == 1) {
    // The set of every index a glyph can take is read before the index is checked against the count.
    if (!t.Holds(table, 10) || !t.Holds(table + 10, 2 * uint64_t(highest + 1))) return false;
    const uint64_t sets = t.U16(table + 8);
    for (uint64_t index = 0; index <= uint64_t(highest); ++index) {
      const uint64_t set = table + t.U16(table + 10 + 2 * index);
      if (!t.Holds(set, 2) || (index < sets && !t.Holds(set + 2, 4 * uint64_t(t.U16(set))))) return false;
    }
    return true;
  }
  if (!t.Holds(table, 16)) return false;
  if (!ClassDefinitionFits(t, table + t.U16(table + 8)) || !ClassDefinitionFits(t, table + t.U16(table + 10))) {
    return false;
  }
  return t.Holds(table + 16, 2 * uint64_t(t.U16(table + 12)) * t.U16(table + 14));
}

std::string PairPositioningProblem(const Table& gpos) {
  const uint64_t s = gpos.start;
  if (!gpos.Holds(s, 4)) return kPast;
  if (gpos.U16(s) != 1 || gpos.U16(s + 2) != 0) return "";  // a version the reader skips
  if (!gpos.Holds(s, 10)) return kPast;
  const uint64_t list = s + gpos.U16(s + 8);
  if (!gpos.Holds(list, 2)) return kPast;
  const uint64_t lookups = gpos.U16(list);
  if (lookups > kMostLookups) return "more kerning lookups than a font needs";
  if (!gpos.Holds(list + 2, 2 * lookups)) return kPast;
  uint64_t pairSubtables = 0;
  for (uint64_t i = 0; i < lookups; ++i) {
    const uint64_t lookup = list + gpos.U16(list + 2 + 2 * i);
    if (!gpos.Holds(lookup, 6)) return kPast;
    if (gpos.U16(lookup) != 2) continue;  // not pair adjustment
    const uint64_t subtables = gpos.U16(lookup + 4);
    if ((pairSubtables += subtables) > kMostPairSubtables) return "more kerning lookups than a font needs";
    if (!gpos.Holds(lookup + 6, 2 * subtables)) return kPast;
    for (uint64_t k = 0; k < subtables; ++k) {
      if (!PairSubtableFits(gpos, lookup + gpos.U16(lookup + 6 + 2 * k))) return kPast;
    }
  }
  return "";
}

}  // namespace

std::string KerningProblem(const Bytes& data) {
  const uint64_t tables = TableCount(data);
  // A table at offset 0 is one the reader takes as missing.
  if (const TableSpan gpos = FindTable(data, tables, Tag("GPOS")); gpos.found && gpos.offset != 0) {
    return PairPositioningProblem({data, gpos.offset, gpos.End()});
  }
  if (const TableSpan kern = FindTable(data, tables, Tag("kern")); kern.found && kern.offset != 0) {
    return KernTableProblem({data, kern.offset, kern.End()});
  }
  return "";
}

}  // namespace platform::render::font_bytes
