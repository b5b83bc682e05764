/*
 * Checks the two writers that append one JSON object per line, analytics events to analytics.jsonl
 * and game reports to publisher.jsonl. The tests write into a temporary folder, read the file back
 * as raw lines and then parse them. Raw text is used where order or escaping matters, the parsed
 * record for names, types and values. A folder that cannot be written must end in a logged error,
 * not an exception.
 */
#include "engine/kits/JsonLinesAnalytics.h"
#include "engine/kits/JsonLinesPublisherKit.h"

#include "KitsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>

namespace platform::kits {
namespace {

// A file that cannot be opened gives an empty list, which the callers' checks on the line count
// then catch.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Checks the form and not the moment: 2023-11-14T22:13:20.000Z would match, with exactly three
// digits of milliseconds. A failed ASSERT leaves this helper but not the test that called it.
void ExpectUtcTime(const nlohmann::json& record) {
  static const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  ASSERT_TRUE(record.contains("time")) << record.dump();
  EXPECT_TRUE(std::regex_match(record["time"].get<std::string>(), iso)) << record["time"];
}

TEST(JsonLinesAnalytics, WritesOneLinePerEventWithItsParameter) {
  kits_test::TempFolder folder;
  JsonLinesAnalytics analytics(folder.path());
  analytics.LogEvent("level_completed_1_1");
  analytics.LogEvent("spend_virtual_currency", "coins", std::int64_t{50});
  analytics.LogEvent("item_updrade", "car", "engine+1");

  auto lines = ReadLines(folder.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Looked up in the raw line, because a parsed nlohmann::json object sorts its keys and would
  // hide the written order.
  EXPECT_TRUE(lines[0].starts_with(R"({"time":)")) << "time comes first: " << lines[0];
  EXPECT_NE(lines[0].find(R"(,"event":"level_completed_1_1"})"), std::string::npos) << lines[0];

  std::vector<nlohmann::json> records;
  for (const auto& line : lines) records.push_back(nlohmann::json::parse(line));
  for (const auto& record : records) ExpectUtcTime(record);
  // An event without a parameter leaves both keys out instead of writing null.
  EXPECT_FALSE(records[0].contains("param"));
  EXPECT_FALSE(records[0].contains("value"));
  EXPECT_EQ(records[1]["event"], "spend_virtual_currency");
  EXPECT_EQ(records[1]["param"], "coins");
  EXPECT_TRUE(records[1]["value"].is_number_integer());
  EXPECT_EQ(records[1]["value"], 50);
  EXPECT_EQ(records[2]["param"], "car");
  EXPECT_EQ(records[2]["value"], "engine+1");
}

TEST(JsonLinesAnalytics, EscapesEveryStringSoEachLineStaysValidJson) {
  kits_test::TempFolder folder;
  JsonLinesAnalytics analytics(folder.path());
  // Quotes, a backslash, a newline, a tab, a control character and a two-byte UTF-8 letter. The
  // space after \x01 is needed: without it the letters of "caf" would be read as more hex digits.
  const std::string tricky = "say \"hi\"\\ back\nnext\tline\x01 caf\xc3\xa9";
  analytics.LogEvent(tricky, tricky, tricky);
  analytics.LogEvent("bad\xff utf8");

  auto lines = ReadLines(folder.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u) << "newlines inside strings are escaped";
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], tricky);
  EXPECT_EQ(first["param"], tricky);
  EXPECT_EQ(first["value"], tricky);
  EXPECT_NE(lines[0].find(R"(\u0001)"), std::string::npos);
  auto second = nlohmann::json::parse(lines[1]);
  // The three bytes are U+FFFD in UTF-8, and the text around the bad byte is kept.
  EXPECT_EQ(second["event"], "bad\xef\xbf\xbd utf8") << "an invalid byte becomes the replacement character";
}

TEST(JsonLinesAnalytics, AnUnwritableFolderIsLoggedNotThrown) {
  kits_test::ThreadSafeLogCapture log;
  // The capture is already open here, so the single error expected below covers construction and
  // the event together.
  JsonLinesAnalytics analytics("/nonexistent-velkaro-folder");
  EXPECT_NO_THROW(analytics.LogEvent("anything"));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("error: ")) << lines[0];
  EXPECT_NE(lines[0].find("analytics.jsonl"), std::string::npos) << lines[0];
}

TEST(JsonLinesPublisherKit, AppendsStartedAndFinishedReports) {
  kits_test::TempFolder folder;
  {
    JsonLinesPublisherKit kit(folder.path());
    kit.GameStarted(1);
    kit.GameFinished(false, 0);
  }
  // The first kit is gone by now, and this temporary one ends with the statement, before the file
  // is read.
  JsonLinesPublisherKit(folder.path()).GameFinished(true, 12.5f);

  auto lines = ReadLines(folder.path() / "publisher.jsonl");
  ASSERT_EQ(lines.size(), 3u) << "a new kit appends to the same file";
  std::vector<nlohmann::json> records;
  for (const auto& line : lines) records.push_back(nlohmann::json::parse(line));
  for (const auto& record : records) ExpectUtcTime(record);
  EXPECT_EQ(records[0]["report"], "game_started");
  EXPECT_EQ(records[0]["level"], 1);
  EXPECT_EQ(records[1]["report"], "game_finished");
  EXPECT_EQ(records[1]["levelComplete"], false);
  EXPECT_EQ(records[1]["score"], 0.0);
  EXPECT_EQ(records[2]["levelComplete"], true);
  // 12.5 has an exact binary form, so the float comes back equal and needs no tolerance.
  EXPECT_EQ(records[2]["score"], 12.5);
}

}  // namespace
}  // namespace platform::kits
