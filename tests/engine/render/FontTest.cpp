#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Font.h"

namespace platform::render {
namespace {

const std::filesystem::path kFonts = std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts";

class FontTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    regular = Font::Load(kFonts / "DejaVuSans.ttf");
    bold = Font::Load(kFonts / "DejaVuSans-Bold.ttf");
  }
  static void TearDownTestSuite() {
    regular.reset();
    bold.reset();
  }
  void SetUp() override { ASSERT_TRUE(regular && bold) << "the shipped fonts are missing from " << kFonts; }
  static inline FontRef regular, bold;
};

TEST_F(FontTest, MeasureScalesWithSizeAndFollowsTheGlyphs) {
  const glm::vec2 at20 = regular->Measure("SCORE 42", 20);
  const glm::vec2 at40 = regular->Measure("SCORE 42", 40);
  EXPECT_GT(at20.x, 40.0f);
  EXPECT_FLOAT_EQ(at20.y, 20.0f) << "one line is as tall as the size";
  EXPECT_NEAR(at40.x, 2 * at20.x, 1e-3);
  EXPECT_GT(regular->Measure("WW", 20).x, 2 * regular->Measure("ii", 20).x);
  EXPECT_GT(bold->Measure("SCORE 42", 20).x, at20.x) << "bold glyphs are wider";
  EXPECT_GT(regular->Measure("a b", 20).x, regular->Measure("ab", 20).x) << "spaces advance";
}

TEST_F(FontTest, MeasureHandlesLinesAndEdgeCases) {
  const float size = 30;
  EXPECT_EQ(regular->Measure("", size), glm::vec2(0, size)) << "an empty text is one empty line";
  const glm::vec2 two = regular->Measure("COINS\n7", size);
  EXPECT_FLOAT_EQ(two.x, regular->Measure("COINS", size).x) << "the widest line counts";
  EXPECT_FLOAT_EQ(two.y, size + regular->LineHeight(size));
  EXPECT_GE(regular->LineHeight(size), size);
  EXPECT_FLOAT_EQ(regular->Measure("\u00e9", size).x, regular->Measure("\u00e8", size).x) << "Latin-1 is in the atlas";
  EXPECT_FLOAT_EQ(regular->Measure("\u4e2d", size).x, regular->Measure("?", size).x) << "others fall back to '?'";
}

TEST_F(FontTest, LayoutPlacesGlyphsInsideTheMeasuredBlock) {
  const float size = 48;
  const TextLayout layout = regular->Layout("42", size);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_EQ(layout.size, regular->Measure("42", size));
  // Glyph quads carry the distance field's margin, so their ink lies a little inside them.
  const float margin = size * 0.15f;
  for (const PlacedGlyph& g : layout.glyphs) {
    EXPECT_GE(g.quad.x, -margin);
    EXPECT_LE(g.quad.Right(), layout.size.x + margin);
    EXPECT_GE(g.quad.y, -margin);
    EXPECT_LE(g.quad.Bottom(), layout.size.y + margin);
    EXPECT_TRUE(g.uv.x >= 0 && g.uv.Right() <= 1 && g.uv.y >= 0 && g.uv.Bottom() <= 1);
  }
  EXPECT_LT(layout.glyphs[0].quad.x, layout.glyphs[1].quad.x) << "left to right";
  EXPECT_EQ(regular->Layout(" \n ", size).glyphs.size(), 0u) << "blanks have no quads";
}

TEST_F(FontTest, LinesAlignWithinTheBlock) {
  const float size = 20;
  auto firstGlyphX = [&](HAlign align) { return regular->Layout("WWWW\ni", size, align).glyphs.back().quad.x; };
  const float left = firstGlyphX(HAlign::Left), center = firstGlyphX(HAlign::Center), right = firstGlyphX(HAlign::Right);
  const float slack = regular->Measure("WWWW", size).x - regular->Measure("i", size).x;
  EXPECT_NEAR(center - left, slack / 2, 1e-3);
  EXPECT_NEAR(right - left, slack, 1e-3);
}

TEST_F(FontTest, AtlasIsOneDistanceFieldChannel) {
  const TextureRef& atlas = regular->Atlas();
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Pixels().channels, 1);
  const auto& pixels = atlas->Pixels().pixels;
  EXPECT_GT(*std::ranges::max_element(pixels), 200) << "glyph insides";
  EXPECT_EQ(*std::ranges::min_element(pixels), 0) << "empty space";
}

// The atlas is baked after layout, and possibly after its font is gone: each glyph's field must land
// in the cell layout handed out, its outline inside and its padding ring empty.
TEST(FontAtlas, EachFieldFillsTheCellLayoutGaveIt) {
  FontRef font = Font::Load(kFonts / "DejaVuSans.ttf");
  ASSERT_TRUE(font);
  const TextLayout layout = font->Layout("Ow.", 40);
  const TextureRef atlas = font->Atlas();
  font.reset();
  const Image& image = atlas->Pixels();
  ASSERT_EQ(layout.glyphs.size(), 3u);
  for (const PlacedGlyph& glyph : layout.glyphs) {
    const int x0 = int(std::lround(glyph.uv.x * float(image.width)));
    const int y0 = int(std::lround(glyph.uv.y * float(image.height)));
    const int x1 = x0 + int(std::lround(glyph.uv.width * float(image.width)));
    const int y1 = y0 + int(std::lround(glyph.uv.height * float(image.height)));
    int inside = 0, ring = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const int value = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
        inside = std::max(inside, value);
        if (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1) ring = std::max(ring, value);
      }
    }
    EXPECT_GT(inside, 150) << "cell at " << x0 << "," << y0;
    EXPECT_LT(ring, 64) << "cell at " << x0 << "," << y0;
  }
}

TEST(FontLoad, BadInputFailsCleanly) {
  testing::LevelLogCapture errors("error");
  EXPECT_EQ(Font::Load(kFonts / "NoSuchFont.ttf"), nullptr);
  EXPECT_EQ(Font::FromData({}, "empty"), nullptr);
  EXPECT_EQ(Font::FromData(std::vector<unsigned char>(64, 0x41), "garbage"), nullptr);
  EXPECT_EQ(errors.lines.size(), 3u);
}

TEST(FontLoad, ACutOrEditedFileIsRefusedBeforeItIsRead) {
  std::ifstream in(kFonts / "DejaVuSans.ttf", std::ios::binary);
  const std::vector<unsigned char> whole{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(whole.size(), 4096u);
  testing::LevelLogCapture errors("error");
  for (size_t cut : {size_t(11), size_t(100), size_t(4096), whole.size() / 2, whole.size() - 1}) {
    EXPECT_EQ(Font::FromData({whole.begin(), whole.begin() + std::ptrdiff_t(cut)}, "cut"), nullptr) << cut;
  }
  std::vector<unsigned char> bigTable = whole;
  bigTable[12 + 12] = 0x7f;  // the first table's length
  EXPECT_EQ(Font::FromData(bigTable, "edited"), nullptr);
  EXPECT_EQ(errors.lines.size(), 6u);
  EXPECT_NE(Font::FromData(whole, "whole"), nullptr);
}

// Where the directory entry of the table `tag` starts in `font`.
size_t TableEntry(const std::vector<unsigned char>& font, std::string_view tag) {
  const size_t tables = size_t(font[4]) << 8 | font[5];
  for (size_t entry = 12; entry < 12 + 16 * tables; entry += 16) {
    if (std::string_view(reinterpret_cast<const char*>(&font[entry]), 4) == tag) return entry;
  }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

uint32_t Read32(const std::vector<unsigned char>& font, size_t at) {
  return uint32_t(font[at]) << 24 | uint32_t(font[at + 1]) << 16 | uint32_t(font[at + 2]) << 8 | font[at + 3];
}

uint32_t TableOffset(const std::vector<unsigned char>& font, std::string_view tag) {
  return Read32(font, TableEntry(font, tag) + 8);
}

void Write16(std::vector<unsigned char>& font, size_t at, unsigned value) {
  font[at] = static_cast<unsigned char>(value >> 8);
  font[at + 1] = static_cast<unsigned char>(value);
}

void Write32(std::vector<unsigned char>& font, size_t at, uint32_t value) {
  Write16(font, at, value >> 16);
  Write16(font, at + 2, value & 0xffff);
}

std::vector<unsigned char> ShippedFont() {
  std::ifstream in(kFonts / "DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// An edit of a font's bytes, and what the error line refusing the edited font must say.
struct FontEdit {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> edit;
  const char* reason;
};

template <size_t N>
void ExpectEachRefused(const std::vector<unsigned char>& whole, const FontEdit (&edits)[N]) {
  for (const FontEdit& e : edits) {
    SCOPED_TRACE(e.name);
    std::vector<unsigned char> font = whole;
    e.edit(font);
    testing::LevelLogCapture errors("error");
    EXPECT_EQ(Font::FromData(font, "edited"), nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(e.reason), std::string::npos) << errors.lines[0];
  }
}

// Glyph places and advances the reader takes on trust: a glyph table cut short crashed the layout.
TEST(FontLoad, GlyphsOutsideTheirTablesAreRefused) {
  const std::vector<unsigned char> whole = ShippedFont();
  const FontEdit cases[] = {
      {"glyph table cut short", [](auto& f) { Write16(f, TableEntry(f, "glyf") + 12, 0), Write16(f, TableEntry(f, "glyf") + 14, 4096); },
       "a glyph located past the end of its glyph table"},
      {"no advances", [](auto& f) { Write16(f, TableOffset(f, "hhea") + 34, 0); }, "metrics for fewer glyphs"},
      {"more advances than glyphs", [](auto& f) { Write16(f, TableOffset(f, "hhea") + 34, 0xffff); },
       "metrics for fewer glyphs"},
      {"unknown location format", [](auto& f) { Write16(f, TableOffset(f, "head") + 50, 2); },
       "unknown glyph location format"},
      {"no glyphs", [](auto& f) { Write16(f, TableOffset(f, "maxp") + 4, 0), Write16(f, TableOffset(f, "hhea") + 34, 0); },
       "no glyphs"},
  };
  ExpectEachRefused(whole, cases);
}

// The shipped font's character map: five encoding records, the last (Unicode, full range) being the one
// the reader takes, a format 12 map; the first points at a format 4 map, the third at a format 6 one.
struct CharacterMap {
  size_t table, chosenRecord, segmentMap, trimmedMap;
  explicit CharacterMap(const std::vector<unsigned char>& font)
      : table(TableOffset(font, "cmap")), chosenRecord(table + 4 + 8 * 4),
        segmentMap(table + Read32(font, table + 4 + 4)), trimmedMap(table + Read32(font, table + 4 + 8 * 2 + 4)) {}
  size_t Chosen(const std::vector<unsigned char>& font) const { return table + Read32(font, chosenRecord + 4); }
  // Makes the reader take the map at `map` instead.
  void Choose(std::vector<unsigned char>& font, size_t map) const { Write32(font, chosenRecord + 4, uint32_t(map - table)); }
};

// The reader follows the chosen map's counts and offsets unchecked, and asserted on a format it lacks.
TEST(FontLoad, CharacterMapsTheReaderCannotFollowAreRefused) {
  const std::vector<unsigned char> whole = ShippedFont();
  const CharacterMap cmap(whole);
  ASSERT_EQ(Read32(whole, cmap.Chosen(whole)) >> 16, 12u);
  ASSERT_EQ(Read32(whole, cmap.segmentMap) >> 16, 4u);
  ASSERT_EQ(Read32(whole, cmap.trimmedMap) >> 16, 6u);
  // The format 4 map's first segment maps by a delta; its range offset sits 6 segments' words on.
  const size_t segments = (Read32(whole, cmap.segmentMap + 4) & 0xffff) / 2;
  const size_t firstDelta = cmap.segmentMap + 16 + 4 * segments, firstRange = firstDelta + 2 * segments;
  ASSERT_EQ(Read32(whole, firstRange) >> 16, 0u);
  const FontEdit cases[] = {
      {"format the reader lacks", [&](auto& f) { Write16(f, cmap.Chosen(f), 2); }, "character map format 2"},
      {"records past the table", [&](auto& f) { Write16(f, cmap.table + 2, 0xffff); }, "records past the end"},
      {"no Unicode map",
       [&](auto& f) {
         for (size_t record = 0; record < 5; ++record) Write16(f, cmap.table + 4 + 8 * record, 2);
       },
       "no Unicode character map"},
      {"map past its table", [&](auto& f) { Write32(f, cmap.chosenRecord + 4, 0x7ffffff0); }, "past the end of its table"},
      {"groups past the map", [&](auto& f) { Write32(f, cmap.Chosen(f) + 12, 0x10000000); }, "groups past the end"},
      {"group to a missing glyph", [&](auto& f) { Write32(f, cmap.Chosen(f) + 16 + 8, 0xfffff); },
       "a glyph it does not have"},
      {"segments past the map", [&](auto& f) { cmap.Choose(f, cmap.segmentMap), Write16(f, cmap.segmentMap + 6, 0xfffe); },
       "segments past the end"},
      {"search past the segments", [&](auto& f) { cmap.Choose(f, cmap.segmentMap), Write16(f, cmap.segmentMap + 12, 0xfffe); },
       "search runs past"},
      {"delta to a missing glyph", [&](auto& f) { cmap.Choose(f, cmap.segmentMap), Write16(f, firstDelta, 0x8000); },
       "a glyph it does not have"},
      {"glyph ids past the map", [&](auto& f) { cmap.Choose(f, cmap.segmentMap), Write16(f, firstRange, 0xfff0); },
       "glyph ids past the end"},
      {"glyph id to a missing glyph",
       [&](auto& f) {
         cmap.Choose(f, cmap.segmentMap);
         Write16(f, firstRange, unsigned(2 * segments));  // to the first glyph id after the range offsets
         Write16(f, firstRange + 2 * segments, 0xffff);
       },
       "a glyph it does not have"},
      {"run past the map", [&](auto& f) { cmap.Choose(f, cmap.trimmedMap), Write16(f, cmap.trimmedMap + 8, 0x1000); },
       "entries past the end"},
  };
  ExpectEachRefused(whole, cases);
}

TEST(FontLoad, EveryMapFormatOfTheShippedFontReadsAlike) {
  const std::vector<unsigned char> whole = ShippedFont();
  const CharacterMap cmap(whole);
  const FontRef reference = Font::FromData(whole, "whole");
  ASSERT_TRUE(reference);
  for (size_t map : {cmap.segmentMap, cmap.trimmedMap}) {
    std::vector<unsigned char> font = whole;
    cmap.Choose(font, map);
    const FontRef other = Font::FromData(font, "other map");
    ASSERT_TRUE(other) << map;
    EXPECT_EQ(other->Measure("Velkaro 42 ?!", 20), reference->Measure("Velkaro 42 ?!", 20)) << map;
  }
}

uint32_t Read16(const std::vector<unsigned char>& font, size_t at) { return Read32(font, at) >> 16; }

// Where glyph outlines and kerning lie in the shipped font: glyphs found through its format 12 map,
// long glyph locations, and pair positioning whose first pair lookup is by classes.
struct GlyphData {
  const std::vector<unsigned char>& font;

  int GlyphOf(char32_t c) const {
    const size_t map = CharacterMap(font).Chosen(font);
    for (size_t group = map + 16; group < map + 16 + 12 * Read32(font, map + 12); group += 12) {
      if (c >= Read32(font, group) && c <= Read32(font, group + 4)) return int(Read32(font, group + 8) + c - Read32(font, group));
    }
    ADD_FAILURE() << "no glyph for " << uint32_t(c);
    return 0;
  }
  size_t Outline(int glyph) const { return TableOffset(font, "glyf") + Read32(font, TableOffset(font, "loca") + 4 * size_t(glyph)); }
  size_t Outline(char32_t c) const { return Outline(GlyphOf(c)); }
  bool Compound(char32_t c) const { return Read16(font, Outline(c)) >= 0x8000; }
  size_t FirstPairSubtable() const {
    const size_t gpos = TableOffset(font, "GPOS"), lookups = gpos + Read16(font, gpos + 8);
    for (size_t i = 0; i < Read16(font, lookups); ++i) {
      const size_t lookup = lookups + Read16(font, lookups + 2 + 2 * i);
      if (Read16(font, lookup) == 2) return lookup + Read16(font, lookup + 6);
    }
    ADD_FAILURE() << "no pair positioning";
    return 0;
  }
};

void Rename(std::vector<unsigned char>& font, std::string_view tag, std::string_view to) {
  std::copy(to.begin(), to.end(), font.begin() + std::ptrdiff_t(TableEntry(font, tag)));
}

// Outlines the reader decodes unchecked: it asserted on a component placed by points and recursed
// without end into a glyph made of itself.
TEST(FontLoad, OutlinesAndKerningTheReaderCannotFollowAreRefused) {
  const std::vector<unsigned char> whole = ShippedFont();
  const GlyphData glyphs{whole};
  ASSERT_EQ(Read16(whole, TableOffset(whole, "head") + 50), 1u);
  ASSERT_TRUE(glyphs.Compound(U'\u00c0') && !glyphs.Compound(U'A'));
  ASSERT_EQ(Read16(whole, glyphs.FirstPairSubtable()), 2u);
  const FontEdit cases[] = {
      {"component placed by points", [&](auto& f) { f[glyphs.Outline(U'\u00c0') + 11] &= ~2; }, "matching points"},
      {"glyph made of itself", [&](auto& f) { Write16(f, glyphs.Outline(U'\u00c0') + 12, unsigned(glyphs.GlyphOf(U'\u00c0'))); },
       "made of itself"},
      {"components nested too deep",
       [&](auto& f) {
         // Each accented capital's first component becomes the next one.
         std::vector<int> chain;
         for (char32_t c = 0xc0; c <= 0xdd; ++c) {
           if (glyphs.Compound(c) && std::ranges::find(chain, glyphs.GlyphOf(c)) == chain.end()) chain.push_back(glyphs.GlyphOf(c));
         }
         ASSERT_GT(chain.size(), 9u);
         for (size_t i = 0; i + 1 < chain.size(); ++i) Write16(f, glyphs.Outline(chain[i]) + 12, unsigned(chain[i + 1]));
       },
       "nested too deep"},
      {"location running backwards",
       [&](auto& f) {
         const size_t next = TableOffset(f, "loca") + 4 * size_t(glyphs.GlyphOf(U'A') + 1);
         Write32(f, next, Read32(f, next - 4) - 4);
       },
       "location runs backwards"},
      {"contours past the glyph", [&](auto& f) { Write16(f, glyphs.Outline(U'A'), 0x7fff); }, "a glyph cut short"},
      {"box inside out", [&](auto& f) { Write16(f, glyphs.Outline(U'A') + 2, 0x7000); }, "inside out"},
      {"box too large", [&](auto& f) { Write16(f, glyphs.Outline(U'A') + 2, 0x8000), Write16(f, glyphs.Outline(U'A') + 6, 0x7fff); },
       "too large to draw"},
      {"no line height", [&](auto& f) { Write16(f, TableOffset(f, "hhea") + 4, Read16(f, TableOffset(f, "hhea") + 6)); },
       "line height of zero"},
      {"outlines of the other kind", [&](auto& f) { Rename(f, "glyf", "CFF "); }, "missing a table"},
      {"lookups past the table", [&](auto& f) { Write16(f, TableOffset(f, "GPOS") + 8, 0xfff0); }, "kerning past the end"},
      {"pair classes past the table", [&](auto& f) { Write16(f, glyphs.FirstPairSubtable() + 12, 0xffff); },
       "kerning past the end"},
      {"kern pairs past the table", [&](auto& f) { Rename(f, "GPOS", "GPOZ"), Write16(f, TableOffset(f, "kern") + 10, 0xffff); },
       "kerning past the end"},
  };
  ExpectEachRefused(whole, cases);
  std::vector<unsigned char> kernTableOnly = whole;
  Rename(kernTableOnly, "GPOS", "GPOZ");
  EXPECT_TRUE(Font::FromData(kernTableOnly, "kern table only"));
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"A7", U"A7"},
      {"\xc3\xa9", U"\u00e9"},
      {"\xe2\x82\xac", U"\u20ac"},
      {"\xf0\x9f\x9a\x97", U"\U0001F697"},
      {"a\xffz", U"a\uFFFDz"},
      {"\xc3", U"\uFFFD"},
      {"\xe2\x28\xa1", U"\uFFFD(\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace platform::render
