// Which language the program starts in: the command line's over the player's stored choice over the
// system's, English when none is offered; a change while playing is stored for the next launch.
#include "app/AppPrefKeys.h"
#include "app/CommandLine.h"
#include "app/Language.h"
#include "engine/base/Platform.h"
#include "engine/data/Texts.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::app {
namespace {

class LanguageTest : public ::testing::Test {
protected:
  // The store lives in memory, so no test reads or changes real preferences, and each one starts
  // with no stored choice.
  LanguageTest() { InstallPrefs(PreferenceStore::InMemory()); }
  // Both are installed for the whole process, so they are taken out again before the next test;
  // the texts come from the InstallLanguage calls in the tests.
  ~LanguageTest() override {
    InstallPrefs(nullptr);
    InstallTexts(nullptr);
  }
  const std::filesystem::path assets_ = VELKARO_ASSETS_DIR;
};

TEST_F(LanguageTest, TheCommandLineOverTheStoredChoiceOverTheSystem) {
  // A language without a string table is passed over, not refused, when it comes from the store or
  // the system: "klingon" gives way to the system's Polish, and Japanese ends at English.
  const struct {
    const char* requested;
    const char* stored;
    std::vector<std::string> system;
    const char* chosen;
  } cases[] = {
      {"", "", {}, "en"},
      {"", "", {"fr_FR.UTF-8"}, "fr"},
      {"", "", {"ja_JP.UTF-8"}, "en"},
      {"", "ru", {"fr_FR.UTF-8"}, "ru"},
      {"", "klingon", {"pl_PL"}, "pl"},
      {"es", "ru", {"fr_FR.UTF-8"}, "es"},
      {"pseudo", "", {}, "pseudo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.requested) + "/" + c.stored);
    // An empty entry leaves the key unset instead of storing an empty string.
    if (*c.stored) Prefs().SetString(kLanguageKey, c.stored);
    EXPECT_EQ(InstallLanguage(assets_, c.requested, c.system), std::nullopt);
    EXPECT_EQ(GetTexts().language(), c.chosen);
    // Otherwise a stored "ru" would decide the next case as well.
    Prefs().DeleteAll();
  }
}

TEST_F(LanguageTest, AnUnknownLanguageOnTheCommandLineIsRefusedWithWhatIsOffered) {
  // The message lists every code on offer, so adding a string table changes this text.
  EXPECT_EQ(InstallLanguage(assets_, "xx", {}),
            "--language xx: no string table has it; offered: en de es fr pl ru pseudo");
  ParseResult parsed = ParseCommandLine({"--language"});
  EXPECT_FALSE(parsed.error.empty());
  EXPECT_EQ(ParseCommandLine({"--language", "de"}).options.language, "de");
}

TEST_F(LanguageTest, AChangeWhilePlayingIsStoredAndAnUnknownOneIsNot) {
  ASSERT_EQ(InstallLanguage(assets_, "", {}), std::nullopt);
  EXPECT_TRUE(ChangeLanguage("de"));
  // A translated string shows that the table itself was switched, not just the language's name.
  EXPECT_EQ(GetTexts().Get("menu.play"), "SPIELEN");
  EXPECT_FALSE(ChangeLanguage("xx"));
  EXPECT_EQ(Prefs().GetString(kLanguageKey), "de");
  // Installing again plays the part of a new launch: the stored German wins over the system's
  // French.
  ASSERT_EQ(InstallLanguage(assets_, "", {"fr_FR"}), std::nullopt);
  EXPECT_EQ(GetTexts().language(), "de") << "the next launch";
}

TEST(SystemLanguagesTest, TheLocaleThatDecidesMessagesIsTheSystemsLanguage) {
  // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. "C"
  // decides too but names no language, so LANG's German is not used in the fourth case.
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    std::vector<std::string> languages;
  } cases[] = {
      {"", "", "de_DE.UTF-8", {"de_DE.UTF-8"}},
      {"", "fr_FR", "de_DE.UTF-8", {"fr_FR"}},
      {"pl_PL", "fr_FR", "de_DE", {"pl_PL"}},
      {"C", "", "de_DE", {}},
      {"", "", "C.UTF-8", {}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.all) + "/" + c.messages + "/" + c.lang);
    // An empty string leaves the variable set but empty, so the cases also show that empty counts
    // as unset.
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(SystemLanguages(), c.languages);
  }
  // Keeps the last case's values from reaching later tests in the same process.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

}  // namespace
}  // namespace platform::app
