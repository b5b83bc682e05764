/*
 * Checks the value and the type ParsePrefValue picks for fixed texts; PrefValue is a variant, so
 * an int never equals a float of the same amount.
 */
#include "engine/prefs/PrefValue.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ParsePrefValueTest, TakesAnIntegerThenANumberThenText) {
  // 2147483648 is INT_MAX + 1, and a float holds that power of two exactly.
  const std::pair<const char*, PrefValue> cases[] = {
      {"42", 42},
      {"-7", -7},
      {"0", 0},
      {"2147483648", 2147483648.0f},  // an integer, but not an int
      {"1.5", 1.5f},
      {"1e3", 1000.0f},
      {".5", 0.5f},
      {"abc", std::string("abc")},
      {"12abc", std::string("12abc")},
      {" 5", std::string(" 5")},
      {"", std::string()},
      {"nan", std::string("nan")},
      {"inf", std::string("inf")},
      {"1e50", std::string("1e50")},  // beyond float range
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ParsePrefValue(text), expected) << "text: \"" << text << "\"";
  }
}

}  // namespace
}  // namespace platform
