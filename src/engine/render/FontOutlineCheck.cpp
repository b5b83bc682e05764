// The reader decodes a glyph's outline from its bytes without checking counts, flags or components
// against the glyph's extent, recurses into compound glyphs without a depth limit and casts their
// transformed points to 16 bits; the distance field it draws costs its box's pixels times its edges.
// This walks the outlines of the glyphs the atlas will draw, the way the reader will.
#include <algorithm>
#include <cmath>

#include "engine/render/FontBytes.h"
#include "engine/render/FontCheck.h"

namespace platform::render {
namespace {

using namespace font_bytes;

constexpr int kDeepestCompound = 8;      // real fonts nest components two or three deep
constexpr uint64_t kMostVertices = 1 << 14;  // per glyph; Latin glyphs have well under a hundred

// The points' extent, with the origin, which the reader also transforms.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void Add(double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

struct Outline {
  enum class State { Unseen, Open, Done } state = State::Unseen;
  uint64_t vertices = 0;  // as many as the reader allocates
  int height = 0;         // compound levels below it
  Box box;
};

class OutlineWalk {
public:
  explicit OutlineWalk(const Bytes& data) : data_(data) {
    const uint64_t tables = TableCount(data);
    glyf_ = FindTable(data, tables, Tag("glyf"));
    loca_ = FindTable(data, tables, Tag("loca"));
    longOffsets_ = Read16(data, FindTable(data, tables, Tag("head")).offset + 50) == 1;
    seen_.resize(Read16(data, FindTable(data, tables, Tag("maxp")).offset + 4));
  }

  // The glyph's bytes in the file; an empty span for a glyph without an outline.
  bool Span(uint64_t glyph, uint64_t& start, uint64_t& end) {
    if (glyph >= seen_.size()) return start = end = 0, true;  // the reader draws nothing for it
    const auto place = [&](uint64_t i) {
      return longOffsets_ ? Read32(data_, loca_.offset + 4 * i) : 2 * Read16(data_, loca_.offset + 2 * i);
    };
    start = glyf_.offset + place(glyph);
    end = glyf_.offset + place(glyph + 1);
    return start <= end || Fail("a glyph whose location runs backwards");
  }

  // Walks `glyph` reached `depth` compound levels down; false once a problem is found.
  bool Walk(uint64_t glyph, int depth, const Outline*& outline) {
    static const Outline kEmpty;
    outline = &kEmpty;
    if (depth > kDeepestCompound) return Fail("compound glyphs nested too deep");
    uint64_t start = 0, end = 0;
    if (!Span(glyph, start, end)) return false;
    if (start == end) return true;
    Outline& o = seen_[glyph];
    if (o.state == Outline::State::Open) return Fail("a compound glyph made of itself");
    if (o.state == Outline::State::Unseen) {
      o.state = Outline::State::Open;
      if (end - start < 10) return Fail("a glyph cut short");
      const int32_t contours = ReadSigned16(data_, start);
      if (contours > 0 && !WalkSimple(start, end, uint64_t(contours), o)) return false;
      if (contours < 0 && !WalkCompound(start, end, depth, o)) return false;
      o.state = Outline::State::Done;
    }
    if (depth + o.height > kDeepestCompound) return Fail("compound glyphs nested too deep");
    outline = &o;
    return true;
  }

  const std::string& Problem() const { return problem_; }

private:
  bool Fail(const char* problem) {
    problem_ = problem;
    return false;
  }

  bool WalkSimple(uint64_t start, uint64_t end, uint64_t contours, Outline& o) {
    uint64_t at = start + 10;
    if (at + 2 * contours + 2 > end) return Fail("a glyph cut short");
    uint64_t points = 0, lastStart = 0;
    for (uint64_t k = 0; k < contours; ++k) {
      const uint64_t contourEnd = Read16(data_, at + 2 * k);
      if (k > 0 && contourEnd < points) return Fail("a glyph whose contours run backwards");
      lastStart = points;
      points = contourEnd + 1;
    }
    at += 2 * contours;
    at += 2 + Read16(data_, at);  // past the instructions
    std::vector<uint8_t> flags;
    flags.reserve(points);
    while (flags.size() < points) {
      if (at >= end) return Fail("a glyph cut short");
      const uint8_t flag = data_[at++];
      uint64_t repeats = 0;
      if (flag & 8) {
        if (at >= end) return Fail("a glyph cut short");
        repeats = data_[at++];
      }
      flags.insert(flags.end(), std::min(repeats + 1, points - flags.size()), flag);
    }
    // The reader reads the point after a contour's off-curve start; the last point has none.
    if (!(flags.back() & 1) && lastStart == points - 1) return Fail("a glyph ending in a lone off-curve point");
    std::vector<int16_t> xs;
    if (!Coordinates(flags, 2, 16, at, end, xs)) return false;
    std::vector<int16_t> ys;
    if (!Coordinates(flags, 4, 32, at, end, ys)) return false;
    for (uint64_t i = 0; i < points; ++i) o.box.Add(xs[i], ys[i]);
    o.vertices = points + 2 * contours;
    return true;
  }

  // One axis of a simple glyph's points, as the reader accumulates and stores them.
  bool Coordinates(const std::vector<uint8_t>& flags, uint8_t shortBit, uint8_t sameBit, uint64_t& at,
                   uint64_t end, std::vector<int16_t>& values) {
    int32_t value = 0;
    for (uint8_t flag : flags) {
      const uint64_t size = (flag & shortBit) ? 1 : (flag & sameBit) ? 0 : 2;
      if (at + size > end) return Fail("a glyph cut short");
      if (size == 1) value += (flag & sameBit) ? data_[at] : -int32_t(data_[at]);
      if (size == 2) value += ReadSigned16(data_, at);
      at += size;
      values.push_back(int16_t(value));
    }
    return true;
  }

  bool WalkCompound(uint64_t start, uint64_t end, int depth, Outline& o) {
    uint64_t at = start + 10;
    for (bool more = true; more;) {
      if (at + 4 > end) return Fail("a glyph cut short");
      const uint32_t flags = Read16(data_, at), component = Read16(data_, at + 2);
      at += 4;
      if (!(flags & 2)) return Fail("a compound glyph placed by matching points, which the reader cannot follow");
      const uint64_t argumentSize = (flags & 1) ? 4 : 2;
      const uint64_t scaleCount = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
      if (at + argumentSize + 2 * scaleCount > end) return Fail("a glyph cut short");
      double m[6] = {1, 0, 0, 1, 0, 0};
      m[4] = (flags & 1) ? ReadSigned16(data_, at) : int8_t(data_[at]);
      m[5] = (flags & 1) ? ReadSigned16(data_, at + 2) : int8_t(data_[at + 1]);
      at += argumentSize;
      const auto scale = [&](int i) { return ReadSigned16(data_, at + 2 * i) / 16384.0; };
      if (scaleCount == 1) m[0] = m[3] = scale(0);
      if (scaleCount == 2) m[0] = scale(0), m[3] = scale(1);
      if (scaleCount == 4) m[0] = scale(0), m[1] = scale(1), m[2] = scale(2), m[3] = scale(3);
      at += 2 * scaleCount;
      more = flags & 0x20;
      const Outline* part = nullptr;
      if (!Walk(component, depth + 1, part)) return false;
      if (part->vertices == 0) continue;
      if ((o.vertices += part->vertices) > kMostVertices) return Fail("a glyph outline too complex to draw");
      o.height = std::max(o.height, part->height + 1);
      if (!Place(part->box, m, o.box)) return Fail("a compound glyph placed beyond the coordinate range");
    }
    return true;
  }

  // Adds a component's box, transformed as the reader transforms its points, to `box`; false when a
  // point would leave the 16 bits the reader stores it in.
  static bool Place(const Box& part, const double (&m)[6], Box& box) {
    const double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
    for (double x : {part.x0, part.x1}) {
      for (double y : {part.y0, part.y1}) {
        const double px = sx * (m[0] * x + m[2] * y + m[4]), py = sy * (m[1] * x + m[3] * y + m[5]);
        if (std::abs(px) > 32766 || std::abs(py) > 32766) return false;
        box.Add(px, py);
      }
    }
    return true;
  }

  const Bytes& data_;
  TableSpan glyf_, loca_;
  bool longOffsets_ = false;
  std::vector<Outline> seen_;
  std::string problem_;
};

}  // namespace

std::string GlyphOutlinesProblem(const std::vector<unsigned char>& font, const std::vector<int>& glyphs,
                                 const OutlineLimits& limits) {
  OutlineWalk walk(font);
  std::vector<int> distinct = glyphs;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  double work = 0;
  for (int glyph : distinct) {
    const Outline* outline = nullptr;
    if (!walk.Walk(uint64_t(glyph), 0, outline)) return walk.Problem();
    uint64_t start = 0, end = 0;
    walk.Span(uint64_t(glyph), start, end);
    if (start == end) continue;
    // The distance field covers the box the glyph's header gives, not the one its points make.
    const double width = (ReadSigned16(font, start + 6) - ReadSigned16(font, start + 2)) * limits.scale;
    const double height = (ReadSigned16(font, start + 8) - ReadSigned16(font, start + 4)) * limits.scale;
    if (width < 0 || height < 0) return "a glyph whose box is inside out";
    if (width > limits.largestCell || height > limits.largestCell) return "a glyph too large to draw";
    work += (width + limits.margin) * (height + limits.margin) * double(outline->vertices);
  }
  return work > limits.work ? "glyph outlines too complex to draw" : "";
}

}  // namespace platform::render
