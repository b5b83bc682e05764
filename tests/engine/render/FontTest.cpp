/*
 * Loads the shipped fonts and checks text measuring, glyph placement, the glyph atlas, fallback
 * between fonts and the refusal of damaged files. Measure gives the size of a text block; Layout
 * gives the same size plus a quad and an atlas cell for each visible glyph; Atlas returns the
 * texture those cells refer to, so it is fetched after the layout that needs it. Damaged fonts are
 * made from the shipped bytes: small helpers walk the font's own table directory to find the field
 * to overwrite. Captured error lines then show that a failure is reported once and with its
 * reason.
 */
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

// Loads both fonts once for all tests of the fixture. The atlas tests load their own instead, so
// glyphs baked by other tests cannot affect what they see.
class FontTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    regular = Font::Load(kFonts / "DejaVuSans.ttf");
    bold = Font::Load(kFonts / "DejaVuSans-Bold.ttf");
  }
  // Released here so that the fonts do not live on until static destruction.
  static void TearDownTestSuite() {
    regular.reset();
    bold.reset();
  }
  // A fatal failure in SetUp keeps the test body from running, so the tests can use both pointers
  // without checking them.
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
  // The first line counts as the bare size, and the second adds one line height.
  EXPECT_FLOAT_EQ(two.y, size + regular->LineHeight(size));
  EXPECT_GE(regular->LineHeight(size), size);
  EXPECT_FLOAT_EQ(regular->Measure("\u4e2d", size).x, regular->Measure("?", size).x) << "what no font has draws as '?'";
}

TEST_F(FontTest, LayoutPlacesGlyphsInsideTheMeasuredBlock) {
  const float size = 48;
  const TextLayout layout = regular->Layout("42", size);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_EQ(layout.size, regular->Measure("42", size));
  // Glyph quads carry the distance field's margin, so their ink lies a little inside them.
  const float margin = size * 0.15f;
  // At size 48 the margin is 7.2 units, so a quad may start as far out as -7.2 on either axis.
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
  // The wide first line sets the block's width, and the last glyph is the lone 'i' of the second
  // line, so its x shows how far that line was shifted.
  auto firstGlyphX = [&](HAlign align) { return regular->Layout("WWWW\ni", size, align).glyphs.back().quad.x; };
  const float left = firstGlyphX(HAlign::Left), center = firstGlyphX(HAlign::Center), right = firstGlyphX(HAlign::Right);
  // The room left beside the 'i'. If the lines were 80 and 6 wide, the slack would be 74: centring
  // shifts by 37, right alignment by 74.
  const float slack = regular->Measure("WWWW", size).x - regular->Measure("i", size).x;
  EXPECT_NEAR(center - left, slack / 2, 1e-3);
  EXPECT_NEAR(right - left, slack, 1e-3);
}

TEST_F(FontTest, LinesAreShapedWithTheFontsKerning) {
  const float size = 40;
  for (const char* pair : {"AV", "To", "Yo"}) {
    const std::string text(pair), first = text.substr(0, 1), second = text.substr(1);
    // Measured alone, a letter has no neighbour to be kerned with, so the sum is the unkerned
    // width. The pair must be narrower by more than one unit, which rounding could not explain.
    EXPECT_LT(regular->Measure(text, size).x, regular->Measure(first, size).x + regular->Measure(second, size).x - 1) << pair;
  }
  // The counterpart: a pair without kerning must add up exactly, so the shortfall above does come
  // from kerning.
  EXPECT_FLOAT_EQ(regular->Measure("HH", size).x, 2 * regular->Measure("H", size).x) << "no kerning where the font has none";
}

// The glyph cache bakes on first use, whatever the script; fields land in the cells layout handed out,
// the outline inside and the padding ring empty, even when the atlas is read after its font is gone.
TEST(FontAtlas, EachScriptsFieldsFillTheCellsLayoutGaveThem) {
  struct Case {
    const char* text;
    size_t glyphs;
  };
  for (const auto& [text, glyphs] : {Case{"Ow.", 3}, Case{"\u03a9\u03bb\u03ac", 3}, Case{"\u0416\u044b\u0451", 3},
                                     Case{"\u0141\u0119\u017c\u00df", 4}}) {
    SCOPED_TRACE(text);
    FontRef font = Font::Load(kFonts / "DejaVuSans.ttf");
    ASSERT_TRUE(font);
    const TextLayout layout = font->Layout(text, 40);
    // Taken after Layout, which is what asks for the glyphs, and before the font is released.
    const TextureRef atlas = font->Atlas();
    font.reset();
    const Image& image = atlas->Pixels();
    ASSERT_EQ(image.channels, 1);
    ASSERT_EQ(layout.glyphs.size(), glyphs);
    std::vector<Rect> seen;
    for (const PlacedGlyph& glyph : layout.glyphs) {
      // Two letters the font lacked would both get the cell of '?' and show up here as a repeat.
      EXPECT_EQ(std::ranges::count(seen, glyph.uv), 0) << "each letter its own cell, none drawn as '?'";
      seen.push_back(glyph.uv);
      // Turns the cell's fractions back into pixels. Rounding matters: a product of 63.9999 must
      // give 64, where a plain cast would give 63 and shift the ring that is checked.
      const int x0 = int(std::lround(glyph.uv.x * float(image.width)));
      const int y0 = int(std::lround(glyph.uv.y * float(image.height)));
      const int x1 = x0 + int(std::lround(glyph.uv.width * float(image.width)));
      const int y1 = y0 + int(std::lround(glyph.uv.height * float(image.height)));
      // The highest field value in the whole cell, and the highest on its outermost pixels. The
      // field rises towards the inside of the outline, so a filled cell has a high first value and
      // a low second one.
      int inside = 0, ring = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const int value = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
          inside = std::max(inside, value);
          // A high value on the border would mean that the outline is cut off or that a
          // neighbouring cell spills in.
          if (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1) ring = std::max(ring, value);
        }
      }
      EXPECT_GT(inside, 150) << "cell at " << x0 << "," << y0;
      EXPECT_LT(ring, 64) << "cell at " << x0 << "," << y0;
    }
  }
}

// Texts laid out earlier keep drawing right after later ones add glyphs: their cells stay, and the
// newer atlas (the one to draw with) still holds them.
TEST(FontAtlas, GrowsWithoutMovingEarlierCells) {
  const FontRef font = Font::Load(kFonts / "DejaVuSans.ttf");
  ASSERT_TRUE(font);
  const TextLayout first = font->Layout("SCORE", 30);
  const TextureRef before = font->Atlas();
  EXPECT_EQ(font->Atlas(), before) << "nothing new, the same texture";
  // Cyrillic, Greek and digits, none of which the first text had, so the atlas has to take in new
  // glyphs.
  const TextLayout more = font->Layout("\u0421\u0427\u0401\u0422 \u03a3\u039a\u039f\u03a1 0123456789", 30);
  const TextureRef after = font->Atlas();
  ASSERT_NE(after, before);
  EXPECT_NE(after->Id(), before->Id()) << "a new texture, so the backend uploads it";
  const TextLayout again = font->Layout("SCORE", 30);
  ASSERT_EQ(again.glyphs.size(), first.glyphs.size());
  // The coordinates are fractions of the atlas, so exact equality means that the atlas kept its
  // size as well as the cell its place.
  for (size_t i = 0; i < first.glyphs.size(); ++i) EXPECT_EQ(again.glyphs[i].uv, first.glyphs[i].uv);
  const Image& image = after->Pixels();
  const Rect& s = first.glyphs[0].uv;
  int inside = 0;
  // Cells from the first layout are read in the newer texture, which is how an already laid out
  // text gets drawn.
  for (int y = int(s.y * float(image.height)); y < int(s.Bottom() * float(image.height)); ++y) {
    for (int x = int(s.x * float(image.width)); x < int(s.Right() * float(image.width)); ++x)
      inside = std::max(inside, int(image.pixels[size_t(y) * size_t(image.width) + size_t(x)]));
  }
  EXPECT_GT(inside, 150) << "the 'S' baked before is in the newer atlas";
}

// Every character of `first`..`last` the font has, as UTF-8 lines of 32.
std::string EveryCharacter(const Font& font, char32_t first, char32_t last) {
  std::string text;
  for (char32_t c = first, n = 0; c <= last; ++c) {
    if (!font.Covers(c)) continue;
    // Two bytes reach up to 0x7ff: U+0416 becomes d0 96. Above that three are needed: U+2FFF
    // becomes e2 bf bf.
    if (c < 0x800) {
      text += {char(0xc0 | (c >> 6)), char(0x80 | (c & 0x3f))};
    } else {
      text += {char(0xe0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
    }
    // n counts only the characters written, so gaps in the font's coverage do not shorten a line.
    if (++n % 32 == 0) text += '\n';
  }
  return text;
}

// The atlas holds the letters of Latin-1, Latin Extended-A, Greek and Russian in the heavier face; past
// its room, glyphs are left blank, said once.
TEST(FontAtlas, HoldsLatinGreekAndCyrillicAndSaysOnceWhenFull) {
  const FontRef bold = Font::Load(kFonts / "DejaVuSans-Bold.ttf");
  ASSERT_TRUE(bold);
  testing::LevelLogCapture errors("error");
  std::string alphabets;
  for (auto [first, last] : {std::pair{U'\u00a0', U'\u017f'}, std::pair{U'\u0391', U'\u03ce'}, std::pair{U'\u0400', U'\u045f'}})
    alphabets += EveryCharacter(*bold, first, last) + "\n";
  // 94 ASCII characters, 224 Latin, 62 Greek and 96 Cyrillic code points make 476. The bound of
  // 450 leaves room for those the font lacks and for blanks such as U+00A0, which have no quad.
  const TextLayout letters = bold->Layout("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\n" + alphabets, 30);
  EXPECT_GT(letters.glyphs.size(), 450u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

  // A far larger range, meant to use up the room that is left. Its glyph count is kept to compare
  // with a second layout of the same text.
  const size_t before = bold->Layout(EveryCharacter(*bold, 0x0500, 0x2fff), 30).glyphs.size();
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("atlas is full"), std::string::npos) << errors.lines[0];
  EXPECT_EQ(bold->Layout(EveryCharacter(*bold, 0x0500, 0x2fff), 30).glyphs.size(), before) << "the same glyphs, blank the same";
  EXPECT_EQ(bold->Layout("AB", 30).glyphs.size(), 2u) << "what has a cell still draws";
  // Two more layouts have run since the first error, and neither may add a line.
  EXPECT_EQ(errors.lines.size(), 1u);
}

// Bold lacks some of regular's mathematical letters; bold with regular behind it draws them, not '?'.
TEST(FontFallback, CharactersTheFirstFontLacksComeFromTheSecond) {
  const FontRef regular = Font::Load(kFonts / "DejaVuSans.ttf");
  const FontRef boldAlone = Font::Load(kFonts / "DejaVuSans-Bold.ttf");
  // The same bold file as above, now with regular behind it; boldAlone is the control.
  const FontRef bold = Font::Load(kFonts / "DejaVuSans-Bold.ttf", regular);
  ASSERT_TRUE(regular && boldAlone && bold);
  char32_t lacking = 0;
  // Searches for a suitable letter instead of fixing one, and stops at the first that regular has
  // and bold lacks.
  for (char32_t c = 0x1d400; c < 0x1d800 && !lacking; ++c) {
    if (regular->Covers(c) && !boldAlone->Covers(c)) lacking = c;
  }
  ASSERT_NE(lacking, 0u) << "no letter that only regular has";
  EXPECT_TRUE(bold->Covers(lacking));
  // Characters above 0xffff take four bytes: U+1D400, for instance, becomes f0 9d 90 80.
  const std::string utf8{char(0xf0 | (lacking >> 18)), char(0x80 | ((lacking >> 12) & 0x3f)),
                         char(0x80 | ((lacking >> 6) & 0x3f)), char(0x80 | (lacking & 0x3f))};
  // Checks the hand-made bytes first, so that an encoding mistake is not taken for a fallback
  // failure.
  ASSERT_EQ(DecodeUtf8(utf8), std::u32string(1, lacking));
  EXPECT_FLOAT_EQ(bold->Measure(utf8, 20).x, regular->Measure(utf8, 20).x) << "drawn with regular's glyph";
  EXPECT_FLOAT_EQ(boldAlone->Measure(utf8, 20).x, boldAlone->Measure("?", 20).x) << "alone, bold draws '?'";
  EXPECT_EQ(bold->Layout("A" + utf8 + "B", 20).glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(bold->Measure("AB", 20).x, boldAlone->Measure("AB", 20).x) << "what bold has stays bold";
}

TEST(FontLoad, BadInputFailsCleanly) {
  testing::LevelLogCapture errors("error");
  EXPECT_EQ(Font::Load(kFonts / "NoSuchFont.ttf"), nullptr);
  EXPECT_EQ(Font::FromData({}, "empty"), nullptr);
  EXPECT_EQ(Font::FromData(std::vector<unsigned char>(64, 0x41), "garbage"), nullptr);
  // One line for each of the three failures: a missing file, no data, and 64 equal bytes.
  EXPECT_EQ(errors.lines.size(), 3u);
}

// Where the directory entry of the table `tag` starts in `font`.
size_t TableEntry(const std::vector<unsigned char>& font, std::string_view tag) {
  const size_t tables = size_t(font[4]) << 8 | font[5];
  for (size_t entry = 12; entry < 12 + 16 * tables; entry += 16) {
    if (std::string_view(reinterpret_cast<const char*>(&font[entry]), 4) == tag) return entry;
  }
  // The ASSERT macros need a function returning void, so this records the failure and goes on with
  // 0.
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

// Font files are big-endian. The bytes are widened before shifting because they would otherwise
// become int, and a shift by 24 could reach its sign bit.
uint32_t Read32(const std::vector<unsigned char>& font, size_t at) {
  return uint32_t(font[at]) << 24 | uint32_t(font[at + 1]) << 16 | uint32_t(font[at + 2]) << 8 | font[at + 3];
}

// Keeps the upper half of a 32-bit read, so the two bytes after the value must exist as well.
uint32_t Read16(const std::vector<unsigned char>& font, size_t at) { return Read32(font, at) >> 16; }

uint32_t TableOffset(const std::vector<unsigned char>& font, std::string_view tag) {
  return Read32(font, TableEntry(font, tag) + 8);
}

// Writes only the low 16 bits of the value, high byte first.
void Write16(std::vector<unsigned char>& font, size_t at, unsigned value) {
  font[at] = static_cast<unsigned char>(value >> 8);
  font[at + 1] = static_cast<unsigned char>(value);
}

// Overwrites the tag in place, so the new name must also have four characters; a longer one would
// run into the checksum.
void Rename(std::vector<unsigned char>& font, std::string_view tag, std::string_view to) {
  std::copy(to.begin(), to.end(), font.begin() + std::ptrdiff_t(TableEntry(font, tag)));
}

std::vector<unsigned char> ShippedFont() {
  std::ifstream in(kFonts / "DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Where the outline of `c` lies in the shipped font: through its Unicode map of format 12, and its
// long glyph locations.
size_t OutlineOf(const std::vector<unsigned char>& font, char32_t c) {
  const size_t cmap = TableOffset(font, "cmap");
  // Walks the map records, 8 bytes each, whose offsets count from the start of cmap and not of the
  // file.
  for (size_t record = cmap + 4; record < cmap + 4 + 8 * Read16(font, cmap + 2); record += 8) {
    const size_t map = cmap + Read32(font, record + 4);
    if (Read16(font, map) != 12) continue;
    // Groups start 16 bytes into the map, and each holds a first character, a last character and
    // the glyph of the first. If a group ran from U+0410 with glyph 500, U+0416 would be glyph
    // 506.
    for (size_t group = map + 16; group < map + 16 + 12 * Read32(font, map + 12); group += 12) {
      if (c < Read32(font, group) || c > Read32(font, group + 4)) continue;
      const size_t glyph = Read32(font, group + 8) + c - Read32(font, group);
      // Long locations are four bytes per glyph and count from the start of glyf.
      return TableOffset(font, "glyf") + Read32(font, TableOffset(font, "loca") + 4 * glyph);
    }
  }
  ADD_FAILURE() << "no glyph for " << uint32_t(c);
  return 0;
}

// A damage to a font's bytes, and what the one error line refusing it must say.
struct FontDamage {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> edit;
  const char* reason;
};

TEST(FontLoad, DamagedOrOversizedFontsAreRefusedWithTheReason) {
  const std::vector<unsigned char> whole = ShippedFont();
  // Stops here if the file could not be read, before the edits index into its bytes.
  ASSERT_GT(whole.size(), 4096u);
  // OutlineOf reads four bytes per location, which is right only while this field of the head
  // table is 1.
  ASSERT_EQ(Read16(whole, TableOffset(whole, "head") + 50), 1u) << "long glyph locations";
  auto cut = [](size_t size) { return [size](auto& f) { f.resize(size); }; };
  // Most edits change a single field. The 0x7f is the top byte of a length, making it over 2 GB;
  // the line height case copies the descender over the ascender so that their difference is zero;
  // 0x7fff written at an outline's start claims 32767 contours; 33 << 20 bytes is 33 MB, just over
  // the limit.
  const FontDamage cases[] = {
      {"cut in the directory", cut(100), "not a usable font"},
      {"cut after the directory", cut(4096), "not a usable font"},
      {"cut in half", cut(whole.size() / 2), "not a usable font"},
      {"last byte cut", cut(whole.size() - 1), "a table past the end of the file"},
      {"a table longer than the file", [](auto& f) { f[TableEntry(f, "glyf") + 12] = 0x7f; }, "past the end of the file"},
      {"no character map", [](auto& f) { Rename(f, "cmap", "cmaq"); }, "no Unicode character map"},
      {"no header", [](auto& f) { Rename(f, "head", "heae"); }, "not a usable font"},
      {"no line height",
       [](auto& f) { Write16(f, TableOffset(f, "hhea") + 4, Read16(f, TableOffset(f, "hhea") + 6)); },
       "line height of zero"},
      {"too many glyphs", [](auto& f) { Write16(f, TableOffset(f, "maxp") + 4, 0xffff); }, "more than 40000 glyphs"},
      {"a basic glyph cut short", [](auto& f) { Write16(f, OutlineOf(f, U'A'), 0x7fff); }, "a glyph that cannot be read"},
      {"too large a file", [](auto& f) { f.resize(size_t(33) << 20); }, "larger than 32 MB"},
  };
  for (const FontDamage& damage : cases) {
    SCOPED_TRACE(damage.name);
    // Each case damages a fresh copy, so the damages do not add up.
    std::vector<unsigned char> font = whole;
    damage.edit(font);
    testing::LevelLogCapture errors("error");
    EXPECT_EQ(Font::FromData(font, "damaged"), nullptr);
    // Fatal, because the next checks read the first line.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("font damaged: "), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(damage.reason), std::string::npos) << errors.lines[0];
  }
  // The untouched bytes load, so the refusals above come from the damage and not from loading out
  // of memory.
  EXPECT_NE(Font::FromData(whole, "whole"), nullptr);
}

// A glyph beyond the basic ones is read only when a text needs it; a damaged one is left blank, said
// once, and the rest of the text draws.
TEST(FontLoad, AGlyphThatCannotBeReadIsLeftBlank) {
  std::vector<unsigned char> font = ShippedFont();
  Write16(font, OutlineOf(font, U'\u0416'), 0x7fff);
  testing::LevelLogCapture errors("error");
  const FontRef damaged = Font::FromData(font, "damaged");
  ASSERT_TRUE(damaged);
  // Both damaged letters give no quad, which leaves only the 'A'.
  EXPECT_EQ(damaged->Layout("\u0416A\u0416", 20).glyphs.size(), 1u);
  EXPECT_EQ(damaged->Layout("\u0416", 20).glyphs.size(), 0u);
  // The damaged letter was asked for three times in two layouts and is reported once.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("font damaged: glyph"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("left blank"), std::string::npos) << errors.lines[0];
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  // The last case shows where decoding resumes: e2 needs a continuation byte but meets 28, so e2
  // alone is replaced, 28 is read again as '(' and the stray a1 is replaced on its own.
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
