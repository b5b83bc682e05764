/*
 * Converts stored values between int, float and text. Text is first parsed by ParsePrefValue and
 * the result converted again, so "2.5" read as an int becomes the float 2.5 and then 3. Text that
 * parses to nothing but text gives nullopt, which also keeps the recursion to one step.
 */
#include "engine/prefs/PrefValue.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace platform {
namespace {

std::optional<int> RoundToInt(float value, bool* clamped) {
  if (std::isnan(value)) return std::nullopt;
  // Compared as a double because INT_MAX has no exact float: 2147483648.0f must count as outside,
  // as casting it to int would be undefined.
  double rounded = std::round(static_cast<double>(value));
  bool outside = rounded < INT_MIN || rounded > INT_MAX;
  if (clamped) *clamped = outside;
  if (outside) return rounded < 0 ? INT_MIN : INT_MAX;
  return static_cast<int>(rounded);
}

}  // namespace

std::optional<int> PrefAsInt(const PrefValue& value, bool* clamped) {
  if (clamped) *clamped = false;
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const float* number = std::get_if<float>(&value)) return RoundToInt(*number, clamped);
  PrefValue parsed = ParsePrefValue(std::get<std::string>(value));
  if (std::holds_alternative<std::string>(parsed)) return std::nullopt;
  return PrefAsInt(parsed, clamped);
}

std::optional<int> ClampedDecimalInt(std::string_view text) {
  const char* end = text.data() + text.size();
  long long wide = 0;
  auto [ptr, ec] = std::from_chars(text.data(), end, wide);
  if (ptr != end) return std::nullopt;
  // Digits too many even for long long are still all consumed, so the check above passes and the
  // sign alone picks the end.
  if (ec == std::errc::result_out_of_range) return text.starts_with('-') ? INT_MIN : INT_MAX;
  // Empty text ends up here: nothing was read, yet `ptr` equals `end`.
  if (ec != std::errc{}) return std::nullopt;
  return static_cast<int>(std::clamp<long long>(wide, INT_MIN, INT_MAX));
}

std::optional<float> PrefAsFloat(const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return static_cast<float>(*number);
  if (const float* number = std::get_if<float>(&value)) return *number;
  PrefValue parsed = ParsePrefValue(std::get<std::string>(value));
  if (std::holds_alternative<std::string>(parsed)) return std::nullopt;
  return PrefAsFloat(parsed);
}

std::string PrefAsText(const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
  if (const float* number = std::get_if<float>(&value)) {
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
    return std::string(buffer, end);
  }
  return std::get<std::string>(value);
}

PrefValue ParsePrefValue(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  int integer = 0;
  auto intResult = std::from_chars(begin, end, integer);
  if (intResult.ec == std::errc{} && intResult.ptr == end) return integer;
  float number = 0;
  auto floatResult = std::from_chars(begin, end, number);
  // "3000000000" fails as an int and becomes a float here, while "inf" and "nan", which from_chars
  // accepts, stay text.
  if (floatResult.ec == std::errc{} && floatResult.ptr == end && std::isfinite(number)) return number;
  return std::string(text);
}

}  // namespace platform
