/*
 * Converts a setting between int, float and text. ParsePrefValue gives text the first type that
 * consumes the whole string, int before float. Both numeric getters pass text through it and call
 * themselves once on the typed result, or return nothing when it stays text.
 */
#include "platform/prefs/PrefValue.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace platform {
namespace {

std::optional<int> RoundToInt(float value) {
  double rounded = std::round(static_cast<double>(value));
  // The test runs in double, which holds both limits exactly; as a float INT_MAX would become
  // 2147483648 and let an overflowing cast through.
  if (!(rounded >= INT_MIN && rounded <= INT_MAX)) return std::nullopt;  // also rejects NaN
  return static_cast<int>(rounded);
}

}  // namespace

std::optional<int> PrefAsInt(const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const float* number = std::get_if<float>(&value)) return RoundToInt(*number);
  PrefValue parsed = ParsePrefValue(std::get<std::string>(value));
  if (std::holds_alternative<std::string>(parsed)) return std::nullopt;
  return PrefAsInt(parsed);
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
    // Without a precision this writes the shortest text that reads back as the same float, so 3.0f
    // becomes "3", which ParsePrefValue returns as an int.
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
  // A whole number too large for int, such as 3000000000, lands here and becomes a float.
  auto floatResult = std::from_chars(begin, end, number);
  if (floatResult.ec == std::errc{} && floatResult.ptr == end && std::isfinite(number)) return number;
  return std::string(text);
}

}  // namespace platform
