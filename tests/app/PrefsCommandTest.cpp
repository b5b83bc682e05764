/*
 * Checks the command that sets, gets, lists and clears preferences, by its exit code, its two
 * output streams and the database it leaves behind. Run calls the command inside the test process
 * on the fixture's own folder, so what one call stores is there for the next call of the same
 * test. StoredType reads the SQLite file directly, which checks the stored type without relying on
 * the command's own output. The tests expect 0 for success, 1 for a missing key and 2 for a
 * malformed command.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "engine/prefs/PrefsTestSupport.h"

namespace platform {
namespace {

using prefs_test::LogLineCapture;
using prefs_test::TempDir;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunPrefsCommand(args, dir.path(), out, err);
    return {code, out.str(), err.str()};
  }

  // The type column the file holds for `key`.
  std::string StoredType(const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT type FROM prefs WHERE key = ?1", -1, &query, nullptr);
    // Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite take its own
    // copy of the key.
    sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string type;
    // The text belongs to the statement, so it is copied before finalize. A missing key leaves the
    // type empty, which matches none of the expected names.
    if (sqlite3_step(query) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    // Must come before the close, which SQLite refuses while a statement is still open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return type;
  }

  LogLineCapture log;
  TempDir dir;
};

TEST_F(PrefsCommandTest, SetStoresTheNarrowestTypeAndListAndGetPrintIt) {
  // The whole value has to parse as a number: "12abc" stays a string.
  const std::tuple<const char*, const char*, const char*> sets[] = {
      {"Money", "250", "int"}, {"Volume", "0.5", "float"}, {"Big", "99999999999", "int"},
      {"Player", "Red Car", "string"}, {"Code", "12abc", "string"}};
  for (const auto& [key, value, type] : sets) {
    Outcome set = Run({"set", key, value});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(StoredType(key), type) << key;
  }
  EXPECT_EQ(Run({"get", "Money"}).out, "250\n");
  EXPECT_EQ(Run({"get", "Player"}).out, "Red Car\n");
  Outcome list = Run({"list"});
  EXPECT_EQ(list.code, 0);
  // Sorted by key, not by the order of setting. "Big" was given as 99999999999 but comes back as
  // 2147483647, the largest 32-bit integer.
  EXPECT_EQ(list.out,
            "\"Big\" = \"2147483647\"\n\"Code\" = \"12abc\"\n\"Money\" = \"250\"\n\"Player\" = \"Red Car\"\n"
            "\"Volume\" = \"0.5\"\n");
}

// Each line of "list" says where its key ends and its value begins, whatever they hold, and shows every
// byte that is no text as an escape.
TEST_F(PrefsCommandTest, ListQuotesKeysAndValuesAndEscapesWhatIsNoText) {
  // Without quotes the first two pairs would print the same line. Later ones hold bytes that are
  // not valid UTF-8: stray bytes, a sequence cut short, an overlong form and a surrogate. The last
  // has a control character that is valid UTF-8 and is escaped all the same; its literal is split
  // so that the "2" is not read as part of the hex escape.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"a = b", "c", R"("a = b" = "c")"},
      {"a", "b = c", R"("a" = "b = c")"},
      {"say \"hi\"", "back\\slash", R"("say \"hi\"" = "back\\slash")"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "ok", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97\" = \"ok\""},
      {"stray\xff\xfe", "cut\xe2\x82", R"("stray\xff\xfe" = "cut\xe2\x82")"},
      {"overlong\xc0\xaf", "surrogate\xed\xa0\x80", R"("overlong\xc0\xaf" = "surrogate\xed\xa0\x80")"},
      {"csi\xc2\x9b" "2J", "nul-free", R"("csi\xc2\x9b2J" = "nul-free")"},
  };
  for (const auto& [key, value, line] : cases) {
    Outcome set = Run({"set", key, value});
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(Run({"list"}).out, line + "\n") << line;
    // Leaves the store empty, so the next list prints exactly one line.
    ASSERT_EQ(Run({"clear"}).code, 0);
  }
  Run({"set", "k", "two\nlines\xff"});
  // The line break inside the value comes out as a backslash and an "n"; the only real one ends
  // the output.
  EXPECT_EQ(Run({"get", "k"}).out, "two\\nlines\\xff\n") << "get escapes alike, without quotes";
}

TEST_F(PrefsCommandTest, GetOfAMissingKeyFails) {
  Outcome get = Run({"get", "Nope"});
  EXPECT_EQ(get.code, 1);
  // Nothing goes to standard output, so a script cannot take the failure for a value.
  EXPECT_EQ(get.out, "");
  EXPECT_NE(get.err.find("Nope"), std::string::npos) << get.err;
}

TEST_F(PrefsCommandTest, ClearDeletesEveryKey) {
  Run({"set", "Money", "5"});
  Run({"set", "BestScore", "9"});
  EXPECT_EQ(Run({"clear"}).code, 0);
  EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(PrefsCommandTest, MalformedCommandsPrintUsage) {
  // No command, an unknown one, and too few or too many arguments for each known one.
  const std::vector<std::string> cases[] = {
      {},         {"frobnicate"},         {"get"},       {"get", "a", "b"},
      {"set", "a"}, {"set", "a", "1", "2"}, {"list", "x"}, {"clear", "x"}};
  for (const auto& args : cases) {
    Outcome outcome = Run(args);
    EXPECT_EQ(outcome.code, 2) << testing::PrintToString(args);
    EXPECT_NE(outcome.err.find("usage:"), std::string::npos);
    EXPECT_EQ(outcome.out, "");
  }
  // Shows that the arguments are checked before the store is created.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite")) << "a malformed command touches nothing";
}

}  // namespace
}  // namespace platform
