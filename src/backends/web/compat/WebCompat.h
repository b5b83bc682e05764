// Included first in every web translation unit: what the web toolchain's C++ library lacks of C++20
// and the engine uses. Floating-point number text matches the desktop library's byte for byte (the
// shortest text that reads back to the same value), since replays and preferences store it.
#pragma once
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>

namespace std {

// The constraint removes mismatched types from overload resolution. The builtin, unlike a memcpy,
// also works in constant expressions.
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace ranges {
// The result is an iterator into the caller's range, so the range must outlive it; the end
// iterator means not found.
template <class Range, class Value>
auto find(Range&& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value);
}
template <class Range, class Value, class Projection>
auto find(Range&& range, const Value& value, Projection projection) {
  // std::invoke lets the projection be a pointer to member as well as a callable.
  return std::find_if(std::begin(range), std::end(range),
                      [&](const auto& element) { return std::invoke(projection, element) == value; });
}
template <class Range, class Predicate>
auto find_if(Range&& range, Predicate predicate) {
  return std::find_if(std::begin(range), std::end(range), predicate);
}
template <class Range, class Compare = std::less<>>
void sort(Range&& range, Compare compare = {}) {
  std::sort(std::begin(range), std::end(range), compare);
}
// The destination must already have room, or be an inserting iterator.
template <class Range, class Out>
void copy(Range&& range, Out out) {
  std::copy(std::begin(range), std::end(range), out);
}
}  // namespace ranges

namespace web_compat {

// All or nothing: the room is checked before a byte is written, and no terminating null is added.
inline to_chars_result Put(char* first, char* last, const std::string& text) {
  if (last - first < ptrdiff_t(text.size())) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc{}};
}

// Shortest round-trip text, in fixed or scientific notation, whichever is shorter (fixed on a tie).
template <class F>
to_chars_result Shortest(char* first, char* last, F value, int maxDigits) {
  // NaN must leave here, since it equals nothing and the read-back test below would never succeed.
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
  // Minus zero compares equal to zero, so only the sign bit tells them apart.
  if (value == 0) return Put(first, last, std::signbit(value) ? "-0" : "0");
  char scientific[64];
  // The first precision that reads back equal is the shortest: 0.1 stops at one digit, "1e-01".
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
    // A float is read by strtof, because going through double would round twice.
    F back = is_same_v<F, float> ? F(std::strtof(scientific, nullptr)) : F(std::strtod(scientific, nullptr));
    if (back == value) break;
  }
  std::string text = scientific;
  const std::string sign = text[0] == '-' ? "-" : "";
  if (!sign.empty()) text.erase(0, 1);
  const size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // 1234.5 arrives as "1.2345e+03": exponent 3, and digits "12345" once the point is gone.
  const int exponent = std::atoi(text.c_str() + e + 1);
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  const int count = int(mantissa.size());
  char exponentText[8];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string sci = sign + mantissa.substr(0, 1) + (count > 1 ? "." + mantissa.substr(1) : "") + exponentText;
  std::string fixed;
  // No digit falls after the point. The float 123456792 has shortest digits 12345679 and exponent
  // 8; padding with a zero would give 123456790, so the value itself is printed, sign included.
  if (exponent >= count - 1) {
    char whole[400];  // an integral value: printed exactly, as the desktop library does
    std::snprintf(whole, sizeof whole, "%.0f", double(value));
    fixed = whole;
  } else if (exponent >= 0) {
    // With exponent 3, "12345" splits after four digits into "1234.5".
    fixed = sign + mantissa.substr(0, size_t(exponent) + 1) + "." + mantissa.substr(size_t(exponent) + 1);
  } else {
    // 1.23e-03 gets two zeros after the point: "0.00123".
    fixed = sign + "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
  }
  // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05" and
  // turns scientific.
  return Put(first, last, fixed.size() <= sci.size() ? fixed : sci);
}

// `value` is written only on success; every error return leaves it as it was.
template <class F>
from_chars_result Parse(const char* first, const char* last, F& value) {
  // strtof and strtod would accept a leading plus or whitespace, which from_chars must refuse.
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) {
    return {first, errc::invalid_argument};
  }
  // The copy supplies the terminating null that the C functions need and the input range may lack.
  std::string text(first, last);
  // Hexadecimal floats are not general-format text: "0x1" reads as 0 followed by "x1".
  const size_t digit = text[0] == '-' ? 1 : 0;
  if (text.size() > digit + 1 && text[digit] == '0' && (text[digit + 1] == 'x' || text[digit + 1] == 'X')) {
    text.resize(digit + 1);
  }
  char* end = nullptr;
  // The C functions set errno on a range error but never clear it, so an old ERANGE would be
  // mistaken for this call's.
  errno = 0;
  const F parsed = is_same_v<F, float> ? F(std::strtof(text.c_str(), &end)) : F(std::strtod(text.c_str(), &end));
  // Offsets in the copy match those in the input, so this also places the returned pointer.
  const ptrdiff_t used = end - text.c_str();
  if (used == 0) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + used, errc::result_out_of_range};
  value = parsed;
  return {first + used, errc{}};
}

}  // namespace web_compat

// Nine significant digits are enough to read any float back exactly; a double needs up to 17.
inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_compat::Shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_compat::Shortest(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return web_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return web_compat::Parse(first, last, value);
}

}  // namespace std
