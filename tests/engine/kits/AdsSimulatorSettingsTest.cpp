/*
 * Checks how the ad simulator's settings are filled from JSON, as a whole file through
 * LoadAdsSettings and key by key through ApplyAdsSetting. The file tests write ads.json into a
 * temporary folder and load it, with a log capture opened before the load where warnings are
 * counted. The key tests look at the returned optional, which is empty on success and holds a
 * message on refusal. A refused value must leave the struct as it was, which SameSettings decides.
 */
#include "engine/kits/AdsSimulatorSettings.h"

#include "KitsTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform::kits {
namespace {

// Compares field by field, so a field added to the settings has to be added here too, or the tests
// that expect no change will not notice it.
bool SameSettings(const AdsSimulatorSettings& a, const AdsSimulatorSettings& b) {
  return a.fillRate == b.fillRate && a.loadSeconds == b.loadSeconds && a.initSeconds == b.initSeconds &&
         a.seed == b.seed && a.failureMessage == b.failureMessage && a.rewardedSeconds == b.rewardedSeconds &&
         a.interstitialSeconds == b.interstitialSeconds && a.autoWatch == b.autoWatch &&
         a.rewardType == b.rewardType && a.rewardAmount == b.rewardAmount;
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next line loads it. Opening truncates, so a second call replaces the first text.
void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(AdsSimulatorSettings, AFileSetsEveryKeyAndAllowsComments) {
  kits_test::TempFolder folder;
  WriteFile(folder.path() / "ads.json", R"({
    // a headless run where nobody watches
    "fillRate": 0.25, "loadSeconds": 2, "initSeconds": 0.5, "seed": 99,
    "failureMessage": "Network down", "rewardedSeconds": 7.5, "interstitialSeconds": 1,
    "autoWatch": "off", "rewardType": "gems", "rewardAmount": 3
  })");
  AdsSimulatorSettings s = LoadAdsSettings(folder.path() / "ads.json");
  EXPECT_EQ(s.fillRate, 0.25);
  EXPECT_EQ(s.loadSeconds, 2);
  EXPECT_EQ(s.initSeconds, 0.5);
  EXPECT_EQ(s.seed, 99u);
  EXPECT_EQ(s.failureMessage, "Network down");
  EXPECT_EQ(s.rewardedSeconds, 7.5);
  EXPECT_EQ(s.interstitialSeconds, 1);
  EXPECT_EQ(s.autoWatch, AutoWatch::CloseEarly);
  EXPECT_EQ(s.rewardType, "gems");
  EXPECT_EQ(s.rewardAmount, 3);
}

TEST(AdsSimulatorSettings, AutoWatchTakesNamesAndBooleans) {
  struct Case {
    nlohmann::json value;
    AutoWatch expected;
  };
  for (const Case& c : {Case{"manual", AutoWatch::Manual}, Case{"on", AutoWatch::WatchToEnd},
                        Case{"off", AutoWatch::CloseEarly}, Case{true, AutoWatch::WatchToEnd},
                        Case{false, AutoWatch::CloseEarly}}) {
    AdsSimulatorSettings s;
    s.autoWatch = AutoWatch::Manual;
    // The start value must differ from the expected one, or a call that did nothing would pass:
    // "manual" starts from WatchToEnd, the other cases from Manual.
    if (c.expected == AutoWatch::Manual) s.autoWatch = AutoWatch::WatchToEnd;
    EXPECT_FALSE(ApplyAdsSetting(s, "autoWatch", c.value).has_value()) << c.value.dump();
    EXPECT_EQ(s.autoWatch, c.expected) << c.value.dump();
  }
}

TEST(AdsSimulatorSettings, BadValuesAreRejectedAndChangeNothing) {
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  // Wrong types, values out of range and an unknown key. 5000000000 does not fit in 32 unsigned
  // bits, and 86401 is one second more than a day.
  const Case cases[] = {
      {"fillRate", 1.5},       {"fillRate", -0.1},       {"fillRate", "half"},  {"loadSeconds", -1},
      {"loadSeconds", "1"},    {"rewardedSeconds", nullptr}, {"seed", -1},      {"seed", 1.5},
      {"seed", 5000000000LL},  {"failureMessage", 3},    {"autoWatch", "sometimes"}, {"autoWatch", 1},
      {"rewardAmount", "lots"}, {"fill_rate", 0.5},    {"autoWatch", "m\x85nual"},  // not UTF-8
      {"loadSeconds", 1e308},  {"initSeconds", 86401},   // beyond what the timers can wait
  };
  for (const Case& c : cases) {
    AdsSimulatorSettings s;
    auto error = ApplyAdsSetting(s, c.key, c.value);
    ASSERT_TRUE(error.has_value()) << c.key << " = " << c.value.dump();
    EXPECT_NE(error->find(c.key), std::string::npos) << *error;
    EXPECT_TRUE(SameSettings(s, AdsSimulatorSettings{})) << c.key << " = " << c.value.dump();
  }
}

TEST(AdsSimulatorSettings, ABadEntryIsLoggedWithTheFileAndTheRestStillApplies) {
  kits_test::TempFolder folder;
  auto file = folder.path() / "ads.json";
  WriteFile(file, R"({"fillRate": 2, "seed": 5, "colour": "red"})");
  kits_test::ThreadSafeLogCapture log;
  AdsSimulatorSettings s = LoadAdsSettings(file);
  EXPECT_EQ(s.seed, 5u);
  EXPECT_EQ(s.fillRate, 1);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("warn: ")) << line;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  }
  // Warnings come in key order, not file order: "colour" is reported before "fillRate", which the
  // file has first.
  EXPECT_NE(lines[0].find("colour"), std::string::npos);
  EXPECT_NE(lines[1].find("fillRate"), std::string::npos);
}

TEST(AdsSimulatorSettings, AMissingFileGivesTheDefaultsSilentlyAndADamagedOneWithAWarning) {
  kits_test::TempFolder folder;
  AdsSimulatorSettings defaults;
  defaults.seed = 42;
  kits_test::ThreadSafeLogCapture log;
  EXPECT_TRUE(SameSettings(LoadAdsSettings(folder.path() / "ads.json", defaults), defaults));
  EXPECT_TRUE(log.Lines().empty());

  // A cut-off object, valid JSON that is not an object, and an empty file. One capture spans the
  // loop, so one warning for each makes three.
  for (const char* damaged : {"{\"fillRate\": ", "[1, 2]", ""}) {
    WriteFile(folder.path() / "ads.json", damaged);
    EXPECT_TRUE(SameSettings(LoadAdsSettings(folder.path() / "ads.json", defaults), defaults)) << damaged;
  }
  EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace platform::kits
