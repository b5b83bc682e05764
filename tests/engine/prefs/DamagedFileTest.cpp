/*
 * Writes preference files that are damaged, hold odd rows or have extra columns, opens them with
 * PreferenceStore and checks what is kept, what is logged and what becomes of the file. A damaged
 * file is expected to be moved aside unchanged, with its readable rows carried into a fresh store.
 * A file that SQLite can read but that has unsuitable rows or added columns stays where it is. The
 * log is captured throughout, and tests clear it after preparing a file so that the lines they
 * count come from the open under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform {
namespace {

using prefs_test::LogLineCapture;
using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;

// The seed fixes the bytes, so a failing case fails the same way on the next run.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Opens the file with SQLite directly, creating it if needed, to make tables the store itself
// would not write. A failed statement is reported without leaving the function, so the connection
// is still closed.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A healthy store file with enough keys to span many pages.
std::string HealthyStoreBytes(const TempDir& dir) {
  std::filesystem::path file = dir / "healthy.sqlite";
  {
    // The inner scope closes the store before the file is read back, so the bytes are those of a
    // finished file.
    auto store = PreferenceStore::Open(file);
    // The letter follows from the number, so a value can be worked out again from its key: Car_27
    // holds 200 times 'b', as 27 % 26 is 1.
    for (int i = 0; i < 300; ++i) store->SetString("Car_" + std::to_string(i), std::string(200, 'a' + i % 26));
    store->Commit();
  }
  return ReadBytes(file);
}

std::vector<std::filesystem::path> DamagedCopies(const TempDir& dir) {
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) copies.push_back(entry.path());
  }
  return copies;
}

// The printer lets a failing case show its name in place of the raw contents of the struct.
struct Damage {
  const char* name;
  std::function<void(const TempDir& dir, const std::filesystem::path& file)> make;
  friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

class DamagedFileTest : public ::testing::TestWithParam<Damage> {
 protected:
  LogLineCapture log;
  TempDir dir;
  // Built from dir, so it has to be declared after it.
  std::filesystem::path file = dir / "prefs.sqlite";
};

// The value HealthyStoreBytes and the IndexMissesARow damage gave `key`.
std::string WrittenValue(const std::string& key) {
  if (key == "Money") return "100";
  // A key without an underscore makes find give npos, and npos + 1 wraps to 0, so stoi gets the
  // whole key. For a key without digits in front that throws and fails the test, which is right
  // for a row that should not have been kept.
  int n = std::stoi(key.substr(key.find('_') + 1));
  return std::string(200, static_cast<char>('a' + n % 26));
}

TEST_P(DamagedFileTest, IsMovedAsideOnceAndAFreshStoreStartsWithWhatStillReads) {
  GetParam().make(dir, file);
  // Taken before the open, which replaces the file; the copy moved aside is compared with these
  // bytes further down.
  std::string damagedBytes = ReadBytes(file);
  log.lines.clear();

  auto store = PreferenceStore::Open(file);
  // Checks that what was kept is correct, not how much: random bytes leave no rows to keep, while
  // a file cut in half may leave some. SalvageTest does the counting.
  for (const auto& [key, value] : store->List()) EXPECT_EQ(value, WrittenValue(key)) << key;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, "warn");
  EXPECT_NE(log.lines[0].text.find("damaged"), std::string::npos) << log.lines[0].text;

  std::vector<std::filesystem::path> copies = DamagedCopies(dir);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), damagedBytes);
  EXPECT_NE(log.lines[0].text.find(copies[0].string()), std::string::npos) << "the line names where the file went";

  store->SetInt("Money", 5);
  EXPECT_TRUE(store->Commit());
  // Closes the store first, so the value read next comes from the file and not from memory.
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(file)->GetInt("Money"), 5);
  EXPECT_EQ(log.lines.size(), 1u) << "the fresh store opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedFileTest,
    ::testing::Values(
        Damage{"GarbageBytes", [](const TempDir&, const auto& file) { WriteBytes(file, RandomBytes(4096, 1)); }},
        Damage{"TextFile", [](const TempDir&, const auto& file) { WriteBytes(file, "Money = 100\n"); }},
        Damage{"TruncatedToHalf",
               [](const TempDir& dir, const auto& file) {
                 std::string bytes = HealthyStoreBytes(dir);
                 WriteBytes(file, bytes.substr(0, bytes.size() / 2));
               }},
        Damage{"TruncatedInsideTheHeader",
               [](const TempDir& dir, const auto& file) { WriteBytes(file, HealthyStoreBytes(dir).substr(0, 50)); }},
        Damage{"HeaderThenGarbage",
               [](const TempDir& dir, const auto& file) {
                 // The first 100 bytes are SQLite's file header. Keeping them makes the file pass
                 // for a database until its pages are read.
                 std::string bytes = HealthyStoreBytes(dir);
                 WriteBytes(file, bytes.substr(0, 100) + RandomBytes(bytes.size() - 100, 2));
               }},
        Damage{"OverwrittenPages",
               [](const TempDir& dir, const auto& file) {
                 std::string bytes = HealthyStoreBytes(dir);
                 // Starts a third of the way in, wherever that falls, so the damage may run over
                 // the border between two pages.
                 bytes.replace(bytes.size() / 3, 4096, RandomBytes(4096, 3));
                 WriteBytes(file, bytes);
               }},
        Damage{"IndexMissesARow",
               [](const TempDir&, const auto& file) {
                 // The store is a temporary and is closed at the end of this statement, so the row
                 // is in the file when its bytes are read.
                 PreferenceStore::Open(file)->SetInt("Money", 100);
                 // The last copy of the key is the primary-key index's: the table's page comes first.
                 std::string bytes = ReadBytes(file);
                 // Turns the index's copy into Mon3y while the table keeps Money. Each page still
                 // reads well by itself; only comparing index and table shows the fault.
                 bytes[bytes.rfind("Money") + 3] = '3';
                 WriteBytes(file, bytes);
               }},
        Damage{"TableWithOtherColumns",
               [](const TempDir&, const auto& file) {
                 RunSql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, val INTEGER);"
                              "INSERT INTO prefs VALUES('a', 1)");
               }},
        Damage{"TableWithoutPrimaryKey",
               [](const TempDir&, const auto& file) {
                 // Without a primary key the same key could be stored twice, so the table is
                 // unsuitable even though it is empty and readable.
                 RunSql(file, "CREATE TABLE prefs(key TEXT, value, type TEXT)");
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

// The page that holds `key` in the table (followed by `value`) or in the key index (not followed by it).
size_t PageOf(const std::string& bytes, const std::string& key, const std::string& value, bool inTable) {
  for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
    // In a table row the value's text follows the key directly, and in the index it does not,
    // which tells the two copies apart. The division rounds down to the start of the page: offset
    // 10000 becomes 8192. This holds for a page size of 4096, which the callers also overwrite.
    if ((bytes.compare(at + key.size(), value.size(), value) == 0) == inTable) return at / 4096 * 4096;
  }
  ADD_FAILURE() << key << " not found";
  // Lets the caller go on with the first page; the failure has already been recorded, so the test
  // can't pass.
  return 0;
}

class SalvageTest : public ::testing::Test {
 protected:
  // Coins and cars written first and last, 300 other keys between them across many pages.
  std::string PlayerStoreBytes() {
    {
      auto store = PreferenceStore::Open(file);
      // Committed by itself before the cars, as Viper is after them, so that the two rows lie at
      // opposite ends of the table and a page damaged in the middle touches neither.
      store->SetInt("Money", 1500);
      store->Commit();
      for (int i = 0; i < 300; ++i) store->SetString("Car_" + std::to_string(i), std::string(200, 'a' + i % 26));
      store->Commit();
      store->SetInt("Viper", 1);
      store->Commit();
    }
    return ReadBytes(file);
  }

  LogLineCapture log;
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
};

TEST_F(SalvageTest, ADamagedKeyIndexKeepsEveryRow) {
  std::string bytes = PlayerStoreBytes();
  // Car_150 holds the letter 150 % 26 = 20 places after 'a'. Passing its value lets PageOf skip
  // the table's copy and find the index's.
  size_t indexPage = PageOf(bytes, "Car_150", std::string(200, 'a' + 150 % 26), false);
  bytes.replace(indexPage, 4096, RandomBytes(4096, 7));
  WriteBytes(file, bytes);
  log.lines.clear();

  auto store = PreferenceStore::Open(file);
  EXPECT_EQ(store->GetInt("Money"), 1500);
  EXPECT_EQ(store->GetInt("Viper"), 1);
  // The 300 cars, Money and Viper. The rows live in the table, so losing a page of the index must
  // not cost any of them.
  EXPECT_EQ(store->List().size(), 302u);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("kept the 302 keys"), std::string::npos) << log.lines[0].text;
  EXPECT_EQ(DamagedCopies(dir).size(), 1u);

  // Nothing was committed by the test, so this second open shows that the salvage itself saved the
  // rows and that the new file gives no further warning.
  store.reset();
  log.lines.clear();
  auto reopened = PreferenceStore::Open(file);
  EXPECT_EQ(reopened->GetInt("Money"), 1500) << "the kept rows are in the fresh file";
  EXPECT_EQ(reopened->List().size(), 302u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SalvageTest, ADamagedTablePageLosesOnlyItsOwnRows) {
  std::string bytes = PlayerStoreBytes();
  size_t page = PageOf(bytes, "Car_150", std::string(200, 'a' + 150 % 26), true);
  bytes.replace(page, 4096, RandomBytes(4096, 8));
  WriteBytes(file, bytes);

  auto store = PreferenceStore::Open(file);
  EXPECT_EQ(store->GetInt("Money"), 1500) << "rows before the damaged page";
  EXPECT_EQ(store->GetInt("Viper"), 1) << "rows after it";
  EXPECT_FALSE(store->HasKey("Car_150"));
  // Losing about 18 of 302 rows leaves some 284. The limit leaves a little room for how rows fall
  // on pages, yet fails if a second page's worth is lost.
  EXPECT_GT(store->List().size(), 280u) << "a page holds about 18 rows";
}

TEST(DamagedFileRowTest, RowsThatDoNotMatchTheirTypeAreSkippedWithOneWarning) {
  LogLineCapture log;
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
  RunSql(file,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, type TEXT NOT NULL);"
         "INSERT INTO prefs VALUES('Money', 100, 'int'), ('Player', 'Ana', 'string'), ('Volume', 0.5, 'float'),"
         "('Text', 'abc', 'int'), ('Blob', x'00ff', 'string'), ('Huge', 1099511627776, 'int'), ('Odd', 1, 'bool')");

  auto store = PreferenceStore::Open(file);
  // Three rows are dropped: Text is no number, Blob is no text and Odd has an unknown type. Huge
  // is 2^40, which doesn't fit an int, so it is kept at the largest int and gets a warning of its
  // own.
  EXPECT_EQ(store->List(), (std::vector<std::pair<std::string, std::string>>{
                               {"Huge", "2147483647"}, {"Money", "100"}, {"Player", "Ana"}, {"Volume", "0.5"}}));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].level, "warn");
  EXPECT_NE(log.lines[0].text.find("ignored 3"), std::string::npos) << log.lines[0].text;
  EXPECT_NE(log.lines[1].text.find("1 integers"), std::string::npos) << log.lines[1].text;
  EXPECT_NE(log.lines[1].text.find("\"Huge\""), std::string::npos) << log.lines[1].text;
  EXPECT_TRUE(DamagedCopies(dir).empty()) << "a readable file keeps its good values in place";

  // Writing Text again with a fitting type and deleting Blob leaves Odd as the one row to ignore.
  // Huge was not written again, so its warning comes back and there are still two lines.
  store->SetInt("Text", 3);
  store->DeleteKey("Blob");
  store.reset();
  log.lines.clear();
  EXPECT_EQ(PreferenceStore::Open(file)->GetInt("Text"), 3);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].text.find("ignored 1"), std::string::npos) << "rewritten and deleted rows are gone";
}

// The value of `column` in the row of `key`, as text.
std::string ColumnOf(const std::filesystem::path& file, const std::string& column, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* query = nullptr;
  // A column name can't be bound as a parameter, so it is put into the text of the query, while
  // the key is bound.
  std::string sql = "SELECT " + column + " FROM prefs WHERE key = ?1";
  sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr);
  sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string text = "(no row)";
  if (sqlite3_step(query) == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(query, 0);
    // SQLite owns the returned text and frees it with the query, so it is copied before finalize.
    // A null value gives its own marker, distinct from a missing row.
    text = value ? reinterpret_cast<const char*>(value) : "(null)";
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return text;
}

// A newer version of the game added a column: the file is no damaged one. Where every row this version
// writes can fill the column (it may be null or has a default) the store is used and the column kept;
// where it cannot, the store is read and left as it is.
TEST(NewerVersionFileTest, ExtraColumnsAreKeptOrTheFileIsOnlyRead) {
  struct Case {
    const char* column;
    bool writable;
  };
  // The three ways to add a column: one that may be null, one with a default, and one that has
  // neither and so makes an insert that doesn't know it fail.
  for (const Case& c : {Case{"changed INTEGER", true}, Case{"changed INTEGER NOT NULL DEFAULT 0", true},
                        Case{"changed INTEGER NOT NULL", false}}) {
    SCOPED_TRACE(c.column);
    LogLineCapture log;
    TempDir dir;
    std::filesystem::path file = dir / "prefs.sqlite";
    RunSql(file, (std::string("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, "
                              "type TEXT NOT NULL, ") +
                  c.column + "); INSERT INTO prefs VALUES('Money', 100, 'int', 7)")
                     .c_str());
    std::string before = ReadBytes(file);

    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("Money"), 100);
    // One write changes an existing row and the other adds a new one; the new row is where the
    // extra column would have to be filled.
    store->SetInt("Money", 120);
    store->SetInt("Viper", 1);
    // In the read-only case the writes are accepted up to here, and it is Commit that reports they
    // could not be saved.
    EXPECT_EQ(store->Commit(), c.writable);
    store.reset();

    EXPECT_TRUE(DamagedCopies(dir).empty());
    if (c.writable) {
      // The message after the check is evaluated only when the check fails, so lines[0] is not
      // touched while the log is empty.
      EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
      EXPECT_EQ(ColumnOf(file, "value", "Money"), "120");
      // The 7 survives only if the write updates the row in place; deleting and inserting it again
      // would leave null or the default.
      EXPECT_EQ(ColumnOf(file, "changed", "Money"), "7") << "the newer version's value stays with its row";
      EXPECT_EQ(ColumnOf(file, "value", "Viper"), "1");
    } else {
      ASSERT_GE(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].text.find("a newer version of the game wrote it, with columns this one cannot fill "
                                       "(changed)"),
                std::string::npos)
          << log.lines[0].text;
      // Not even the header may change, so the newer version finds its file exactly as it left it.
      EXPECT_EQ(ReadBytes(file), before);
    }
  }
}

}  // namespace
}  // namespace platform
