// String tables and the texts drawn from them: bad tables refused with file and line, numbers in each
// language's marks, a missing text shown in English or as its key and said once, kept texts written again
// from their values, the system's language matched, and the pseudo-language made longer without breaking
// what code fills in.
#include "engine/data/Texts.h"

#include "support/EngineTest.h"

#include <climits>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// Tests the parsing of JSON string tables, the writing of numbers in a language's style, and the
// lookup and filling of texts. Table parses a literal and reports a failed parse as a test
// failure, then hands back an empty table so that the test can go on. TwoLanguages builds the
// English and German pair that most Texts tests share; these switch the language and compare what
// Get, Format or Render gives. LogCapture holds the messages, which is how the tests see that a
// problem is reported, and how often.
StringTable Table(std::string_view text, std::string file = "xx.json") {
  std::string error;
  std::optional<StringTable> table = StringTable::Parse(text, file, error);
  EXPECT_TRUE(table) << error;
  return table.value_or(StringTable(file, "", {}, {}));
}

// An English and a German table, German lacking one text.
std::unique_ptr<Texts> TwoLanguages() {
  auto texts = std::make_unique<Texts>();
  // The line breaks inside the literal matter: shop.rate stands on its fourth line, and a test
  // expects strings/en.json:4 in the log. The empty group mark leaves English digits unseparated.
  texts->AddTable("en", Table(R"({"language": "English", "number": {"group": ""},
    "texts": {
      "menu.play": "PLAY",
      "shop.rate": "RATE US",
      "run.banked": "+{coins} coins banked, {coins} in all"}})", "strings/en.json"));
  // Leaves out shop.rate, to force the fallback to English, and uses the coins mark once where
  // English uses it twice.
  texts->AddTable("de", Table(R"({"language": "Deutsch", "number": {"group": ".", "decimal": ","},
    "texts": {"menu.play": "SPIELEN", "run.banked": "{coins} Münzen"}})", "strings/de.json"));
  return texts;
}

TEST(StringTableTest, AMalformedTableIsRefusedWithItsFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[1, 2]", "de.json:1: a string table is an object"},
      {"{\"texts\": {\n \"a\": 12}}", "de.json:2: text `a` expects a string"},
      {"{\"texts\": {\"a\": \"x\"},\n \"colour\": 1}", "de.json:2: unknown or mistyped member `colour`"},
      {"{\"language\": 5}", "de.json:1: unknown or mistyped member `language`"},
      {"{\"number\": {\n\"group\": \"..........\"}}", "de.json:2: `number.group`"},
      {"{\"number\": {\"groupFrom\": 2}}", "`number.groupFrom`"},
      {"{\"number\": 3}", "`number` expects an object"},
      {"{\"texts\": {\"a\": \"x\" \"b\": \"y\"}}", "de.json:1:"},
      {"{\"texts\": {\"a\": \"x\", \"a\": \"y\"}}", "de.json:1:"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(StringTable::Parse(c.text, "strings/de.json", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  // Well-formed JSON, refused only because the text's 5000 bytes exceed the limit of 4096.
  EXPECT_FALSE(StringTable::Parse("{\"texts\": {\"a\": \"" + std::string(5000, 'x') + "\"}}", "de.json", error));
  EXPECT_NE(error.find("at most 4096 bytes"), std::string::npos) << error;
}

TEST(StringTableTest, NumbersTakeEachLanguagesMarks) {
  // The last number is the count of digits from which grouping begins. With 5 the Polish style
  // leaves 1234 whole and splits 12345, while the German one with 4 already writes 1.234. Input
  // that is not a plain decimal number, such as 1e+20, inf, an empty string or 1.2.3, comes back
  // unchanged.
  const NumberStyle english{"", ".", 4}, german{".", ",", 4}, polish{"\u00a0", ",", 5};
  const struct {
    std::string plain;
    const NumberStyle& style;
    std::string shown;
  } cases[] = {
      {"1234567", english, "1234567"},   {"999", german, "999"},
      {"1234", german, "1.234"},         {"-1234567", german, "-1.234.567"},
      {"1234", polish, "1234"},          {"12345", polish, "12\u00a0345"},
      {"7.5", german, "7,5"},            {"-12345.25", polish, "-12\u00a0345,25"},
      {"1e+20", german, "1e+20"},        {"inf", german, "inf"},
      {"", german, ""},                  {"1.2.3", german, "1.2.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalNumber(c.plain, c.style), c.shown) << c.plain;
  // The lowest value has no positive counterpart in a long long, so turning it positive before
  // grouping the digits would overflow.
  EXPECT_EQ(FormatInteger(LLONG_MIN, german), "-9.223.372.036.854.775.808");
}

class TextsTest : public ::testing::Test {
protected:
  // The fixture is built anew for each test, so the counts start from zero.
  velkaro_test::LogCapture log_;
};

TEST_F(TextsTest, AMissingTextShowsInEnglishOrAsItsKeyAndIsSaidOnce) {
  std::unique_ptr<Texts> texts = TwoLanguages();
  ASSERT_TRUE(texts->SetLanguage("de"));
  EXPECT_EQ(texts->Get("menu.play"), "SPIELEN");
  EXPECT_EQ(texts->Get("shop.rate"), "RATE US");
  // Asked for a second time on purpose: the text must be the same, but the log line below may
  // appear only once.
  EXPECT_EQ(texts->Get("shop.rate"), "RATE US");
  EXPECT_EQ(log_.Count("strings/de.json has no text `shop.rate` (strings/en.json:4 has it); shown in English"), 1);
  EXPECT_EQ(texts->Get("no.such"), "no.such");
  EXPECT_EQ(texts->Get("no.such"), "no.such");
  EXPECT_EQ(log_.Count("text key `no.such` is in no string table"), 1);
  EXPECT_FALSE(texts->Has("no.such"));
  // Has also answers true for a text that only English holds, in line with what Get can show.
  EXPECT_TRUE(texts->Has("shop.rate"));
}

TEST_F(TextsTest, LanguageChangesAreToldOnceAndAnUnknownOneChangesNothing) {
  std::unique_ptr<Texts> texts = TwoLanguages();
  int told = 0;
  const int id = texts->OnChanged([&] { ++told; });
  const uint64_t before = texts->revision();
  EXPECT_TRUE(texts->SetLanguage("de"));
  // Choosing the current language again succeeds but is no change, so the callback count stays at
  // 1.
  EXPECT_TRUE(texts->SetLanguage("de"));
  EXPECT_EQ(told, 1);
  EXPECT_GT(texts->revision(), before);
  EXPECT_FALSE(texts->SetLanguage("xx"));
  EXPECT_EQ(texts->language(), "de");
  EXPECT_TRUE(log_.Contains("language `xx` has no string table; the texts stay in `de`"));
  texts->RemoveOnChanged(id);
  // A real change, made after the callback was removed. The count still being 1 also shows that
  // the refused language told nobody.
  texts->SetLanguage("en");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(texts->Languages(), (std::vector<std::string>{"en", "de"}));
  EXPECT_EQ(texts->LanguageName("de"), "Deutsch");
}

TEST_F(TextsTest, FormattedTextsFillEveryMarkAndWriteNumbersInTheLanguage) {
  std::unique_ptr<Texts> texts = TwoLanguages();
  // No language has been chosen yet, so the texts start in English. The value goes into both marks
  // of the pattern.
  EXPECT_EQ(texts->Format("run.banked", {{"coins", texts->Integer(12345)}}), "+12345 coins banked, 12345 in all");
  texts->SetLanguage("de");
  EXPECT_EQ(texts->Format("run.banked", {{"coins", texts->Integer(12345)}}), "12.345 Münzen");
  EXPECT_EQ(texts->Number("2.5"), "2,5");
  // A value holding its own mark is not filled again.
  EXPECT_EQ(texts->Format("run.banked", {{"coins", "{coins}"}}), "{coins} Münzen");
}

TEST_F(TextsTest, AKeptTextIsWrittenAgainInEachLanguageFromTheSameValues) {
  std::unique_ptr<Texts> texts = TwoLanguages();
  // A LocalText holds the key or pattern and its values, not a finished string, so the same object
  // can be rendered again after the language changes.
  const LocalText banked = LocalText::Key("run.banked").WithInteger("coins", 12345);
  const LocalText price = LocalText::Pattern("{n}$").WithInteger("n", 2500);
  // A player's name holding a mark, and a mark nothing fills, stay as they are.
  const LocalText line = LocalText::Pattern("{who} {rank} {nothing}").With("who", "{rank}").WithInteger("rank", 1000);
  // The parts are looked up at rendering too, so the inner key and the inner amount both follow
  // the language of the moment.
  const LocalText nested = LocalText::Pattern("{a}: {b}").WithText("a", "menu.play").WithText("b", banked);
  const struct {
    const char* language;
    std::string banked, price, line, nested;
  } cases[] = {
      {"en", "+12345 coins banked, 12345 in all", "2500$", "{rank} 1000 {nothing}", "PLAY: +12345 coins banked, 12345 in all"},
      {"de", "12.345 Münzen", "2.500$", "{rank} 1.000 {nothing}", "SPIELEN: 12.345 Münzen"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(texts->SetLanguage(c.language));
    EXPECT_EQ(texts->Render(banked), c.banked);
    EXPECT_EQ(texts->Render(price), c.price);
    EXPECT_EQ(texts->Render(line), c.line);
    EXPECT_EQ(texts->Render(nested), c.nested);
    // One side is made a std::string so that the characters are compared; two char pointers would
    // be compared as addresses.
    EXPECT_EQ(texts->Render(LocalText::OfNumber("-1234.5")), c.language == std::string("de") ? "-1.234,5" : "-1234.5");
  }
  // A brace that is never closed is no mark and is shown as written.
  EXPECT_EQ(texts->Render(LocalText::Pattern("{open")), "{open");
}

TEST_F(TextsTest, TheSystemsFirstOfferedLanguageIsChosen) {
  std::unique_ptr<Texts> texts = TwoLanguages();
  // Entries are tried in order by their language part, without regard to case, region or encoding.
  // In the second case pt-BR has no table, and DE-at then wins over the later en. Blank entries
  // are passed over, and English is the answer when nothing fits, as it is for the
  // pseudo-language's name.
  const struct {
    std::vector<std::string> system;
    const char* chosen;
  } cases[] = {
      {{"de_DE.UTF-8"}, "de"},        {{"pt-BR", "DE-at", "en"}, "de"}, {{"fr_FR"}, "en"},
      {{}, "en"},                     {{"", "_x", "de"}, "de"},         {{"pseudo"}, "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(texts->Match(c.system), c.chosen) << testing::PrintToString(c.system);
}

TEST_F(TextsTest, ThePseudoLanguageIsLongerAndAccentedAndKeepsWhatCodeFillsIn) {
  std::unique_ptr<Texts> texts = TwoLanguages();
  ASSERT_TRUE(texts->SetLanguage(Texts::kPseudo));
  // The accents take the place of A and Y, and two more letters make the four-letter word half as
  // long again.
  EXPECT_EQ(texts->Get("menu.play"), "PLÅÝPL");
  const std::string banked = texts->Format("run.banked", {{"coins", "7"}});
  // Searching backwards from position 0 tests for a prefix: the filled value must stand at the
  // start unaltered.
  EXPECT_EQ(banked.rfind("+7 ", 0), 0u) << banked;
  // A brace left over would mean that the name inside a mark had been accented and no longer
  // matched its value.
  EXPECT_EQ(banked.find('{'), std::string::npos) << banked;
  EXPECT_EQ(texts->Integer(1234), "1 234");
  // SetLanguage accepts the pseudo-language, but the list of languages leaves it out.
  EXPECT_EQ(texts->Languages(), (std::vector<std::string>{"en", "de"})) << "offered to no player";
}

TEST_F(TextsTest, AFolderOffersItsGoodTablesAndLeavesOutABadOne) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velkaro-texts-test";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the files are fully
  // written before Load reads them.
  std::ofstream(folder / "en.json") << R"({"texts": {"a": "A"}})";
  std::ofstream(folder / "fr.json") << R"({"texts": {"a": "À"}})";
  std::ofstream(folder / "de.json") << "{\"texts\": {\n\"a\": 1}}";
  std::unique_ptr<Texts> texts = Texts::Load(folder);
  EXPECT_EQ(texts->Languages(), (std::vector<std::string>{"en", "fr"}));
  EXPECT_TRUE(log_.Contains("string table refused: " + (folder / "de.json").string() + ":2: text `a`"));
  std::filesystem::remove(folder / "en.json");
  // The French table does hold this text, yet the key is shown: without an English table there is
  // nothing to fall back on, and another language does not step in.
  EXPECT_EQ(Texts::Load(folder)->Get("a"), "a");
  EXPECT_TRUE(log_.Contains("en.json is missing; every text shows its key"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
