/*
 * Exercises PreferenceStore through its cache, its file and its conversions between types. The
 * file tests write through one store and look through another opened on the same path, so the
 * second shows what has reached the file while the first still shows its own cache. Conversions
 * run on in-memory stores, one per case. The last test goes through the process-wide store, which
 * outlives a test, and therefore puts it back in memory at the end.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "PrefsTestSupport.h"

namespace platform {
namespace {

using prefs_test::LogLineCapture;
using prefs_test::TempDir;
using Entries = std::vector<std::pair<std::string, std::string>>;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Opens one more store on the same file and closes none. Used as a temporary, as in
  // Reopen()->List(), the extra store lives until the end of the full statement.
  std::unique_ptr<PreferenceStore> Reopen() { return PreferenceStore::Open(file); }

  LogLineCapture log;
  TempDir dir;
  // Built from `dir`, so it has to stay declared after it.
  std::filesystem::path file = dir / "prefs.sqlite";
};

TEST_F(PreferenceStoreTest, ReadsSeeWritesAtOnceAndTheFileOnlyAfterCommit) {
  auto store = Reopen();
  store->SetInt("Money", 250);
  store->SetFloat("MusicVolume", 0.5f);
  store->SetString("Player", "Ana");
  store->SetInt("Temp", 1);
  store->DeleteKey("Temp");
  EXPECT_EQ(store->GetInt("Money"), 250);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.5f);
  EXPECT_EQ(store->GetString("Player"), "Ana");
  EXPECT_FALSE(store->HasKey("Temp"));

  // The second store has nothing pending, so closing it here leaves the file as it was.
  EXPECT_TRUE(Reopen()->List().empty()) << "nothing may reach the file before the commit";
  ASSERT_TRUE(store->Commit());
  // List gives each value as text, and the comparison also fixes the order of the entries. Temp
  // was set and deleted within the frame and must leave no trace.
  EXPECT_EQ(Reopen()->List(), (Entries{{"Money", "250"}, {"MusicVolume", "0.5"}, {"Player", "Ana"}}));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferenceStoreTest, AKeyTakesTheTypeItWasLastSetWith) {
  auto store = Reopen();
  store->SetFloat("Value", 2.5f);
  // Read back as a number, this would turn into 7 and lose its zeros.
  store->SetString("Value", "007");
  EXPECT_EQ(store->GetString("Value"), "007");
  store->Commit();
  EXPECT_EQ(Reopen()->GetString("Value"), "007") << "text that looks like a number must stay text";
}

// One stored value and what each getter must return for it. The getters are called with the
// defaults -1, -1.5f and "default", so those results in a row mean that the value could not be
// converted.
struct Conversion {
  const char* name;
  std::optional<PrefValue> stored;  // nullopt: the key is missing
  int asInt;
  float asFloat;
  std::string asText;
};

// Calls the setter that matches the type held; a variant holds one type at a time, so one of the
// three branches runs.
void Put(PreferenceStore& store, std::string_view key, const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) store.SetInt(key, *number);
  if (const float* number = std::get_if<float>(&value)) store.SetFloat(key, *number);
  if (const std::string* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

TEST(PreferenceStoreConversionTest, ReadsConvertBetweenTypesOrGiveTheDefault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Halves round away from zero (2.5 gives 3, -2.5 gives -3, the text "1.5" gives 2), and numbers
  // beyond int stop at its limits (3000000000 gives INT_MAX). NaN has no int and gives the
  // default, yet stays NaN as a float. Empty text is a stored value, so GetString returns it and
  // not the default.
  const Conversion cases[] = {
      {"int", PrefValue(7), 7, 7.0f, "7"},
      {"negative int", PrefValue(-7), -7, -7.0f, "-7"},
      {"int limits", PrefValue(INT_MIN), INT_MIN, static_cast<float>(INT_MIN), "-2147483648"},
      {"float rounds half up", PrefValue(2.5f), 3, 2.5f, "2.5"},
      {"negative float rounds half away from zero", PrefValue(-2.5f), -3, -2.5f, "-2.5"},
      {"float rounds down", PrefValue(0.1f), 0, 0.1f, "0.1"},
      {"float beyond int range", PrefValue(1e20f), INT_MAX, 1e20f, "1e+20"},
      {"float below int range", PrefValue(-1e20f), INT_MIN, -1e20f, "-1e+20"},
      {"integer text beyond int range", PrefValue(std::string("3000000000")), INT_MAX, 3e9f, "3000000000"},
      {"NaN", PrefValue(nan), -1, nan, "nan"},
      {"integer text", PrefValue(std::string("12")), 12, 12.0f, "12"},
      {"number text", PrefValue(std::string("1.5")), 2, 1.5f, "1.5"},
      {"word", PrefValue(std::string("abc")), -1, -1.5f, "abc"},
      {"empty text", PrefValue(std::string()), -1, -1.5f, ""},
      {"missing key", std::nullopt, -1, -1.5f, "default"},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = PreferenceStore::InMemory();
    if (c.stored) Put(*store, "Key", *c.stored);
    EXPECT_EQ(store->GetInt("Key", -1), c.asInt);
    float asFloat = store->GetFloat("Key", -1.5f);
    // NaN is unequal even to itself, so an equality check would fail on the right answer.
    if (std::isnan(c.asFloat)) {
      EXPECT_TRUE(std::isnan(asFloat));
    } else {
      EXPECT_EQ(asFloat, c.asFloat);
    }
    EXPECT_EQ(store->GetString("Key", "default"), c.asText);
  }
}

TEST_F(PreferenceStoreTest, EveryKindOfValueSurvivesARestartExactly) {
  // The explicit length keeps the zero byte and the b; without it the string would end after "a".
  const std::string withNul("a\0b", 3);
  const std::string large(100000, 'x');
  {
    auto store = Reopen();
    store->SetInt("Max", INT_MAX);
    store->SetInt("Min", INT_MIN);
    // The smallest positive float; any rounding on the way to the file and back could turn it into
    // 0.
    store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("Third", 1.0f / 3.0f);
    store->SetFloat("Infinite", -std::numeric_limits<float>::infinity());
    store->SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store->SetString("", "empty key");
    store->SetString("Schlüssel", "Wert ✓");
    store->SetString("WithNul", withNul);
    store->SetString("Large", large);
    ASSERT_TRUE(store->Commit());
  }
  auto store = Reopen();
  EXPECT_EQ(store->GetInt("Max"), INT_MAX);
  EXPECT_EQ(store->GetInt("Min"), INT_MIN);
  EXPECT_EQ(store->GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->GetFloat("Third"), 1.0f / 3.0f);
  EXPECT_EQ(store->GetFloat("Infinite"), -std::numeric_limits<float>::infinity());
  // With a default of 0, a NaN can only come from the stored value.
  EXPECT_TRUE(std::isnan(store->GetFloat("NotANumber", 0)));
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetString("Schlüssel"), "Wert ✓");
  EXPECT_EQ(store->GetString("WithNul"), withNul);
  EXPECT_EQ(store->GetString("Large"), large);
  // One entry for each of the ten keys, the empty one included.
  EXPECT_EQ(store->List().size(), 10u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferenceStoreTest, DeleteAllIsPartOfTheFramesCommit) {
  {
    auto store = Reopen();
    store->SetInt("Money", 100);
    store->SetInt("Car_1", 1);
    store->SetInt("BestScore", 9);
    ASSERT_TRUE(store->Commit());
  }
  auto store = Reopen();
  // Clears the cache at once, while the removal waits for the commit together with the two writes
  // below. Car_1 is therefore deleted and set again in one frame and must end as 0, not vanish.
  store->DeleteAll();
  store->SetInt("Car_1", 0);
  store->SetInt("CurrentCar", 2);
  EXPECT_EQ(store->List(), (Entries{{"Car_1", "0"}, {"CurrentCar", "2"}}));
  // Still Money, Car_1 and BestScore from the first commit.
  EXPECT_EQ(Reopen()->List().size(), 3u) << "the file keeps the old keys until the commit";

  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(Reopen()->List(), (Entries{{"Car_1", "0"}, {"CurrentCar", "2"}}));

  store->DeleteKey("Car_1");
  // Deleting a key that does not exist must not make the commit fail.
  store->DeleteKey("NeverSet");
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(Reopen()->List(), (Entries{{"CurrentCar", "2"}}));
}

TEST_F(PreferenceStoreTest, ClosingAStoreCommitsWhatIsPending) {
  // The temporary store is destroyed at the end of this statement, which commits the value before
  // the next line opens the file.
  Reopen()->SetInt("Money", 42);
  EXPECT_EQ(Reopen()->GetInt("Money"), 42);
}

TEST(PreferenceStoreInMemoryTest, KeepsValuesAndCommitsWithoutAFile) {
  auto store = PreferenceStore::InMemory();
  store->SetInt("Money", 5);
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->GetInt("Money"), 5);
  store->DeleteAll();
  EXPECT_TRUE(store->Commit());
  EXPECT_FALSE(store->HasKey("Money"));
}

TEST(PrefsTest, TheProcessWideStoreIsInMemoryUntilOneIsInstalled) {
  LogLineCapture log;
  TempDir dir;
  // Starts from a fresh in-memory store whatever ran earlier in this process.
  InstallPrefs(nullptr);
  Prefs().SetInt("Money", 1);
  EXPECT_EQ(Prefs().GetInt("Money"), 1);

  InstallPrefs(PreferenceStore::Open(dir / "prefs.sqlite"));
  // The value set in memory must not carry over into the installed store.
  EXPECT_FALSE(Prefs().HasKey("Money"));
  Prefs().SetInt("Money", 70);
  // Destroys the file store while its folder still exists, and the next line finds the 70 that was
  // never committed explicitly.
  InstallPrefs(nullptr);
  EXPECT_EQ(PreferenceStore::Open(dir / "prefs.sqlite")->GetInt("Money"), 70) << "replacing commits the old store";
  EXPECT_FALSE(Prefs().HasKey("Money"));
}

}  // namespace
}  // namespace platform
