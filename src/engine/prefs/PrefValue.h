#pragma once
// A stored preference value and the conversions between its three types.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// One stored value; a key holds exactly one of these types, the one it was last set with.
using PrefValue = std::variant<int, float, std::string>;
/// Every value by key, sorted byte-wise by key.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
/// The changes of one commit by key: the value to store, or nullopt to delete the key.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

/// The value as an int: a float rounds to nearest (halves away from zero), text parses as a number, and a
/// number outside the int range reads as the nearest end of it (`clamped` then says so). Nullopt for
/// text that is no number and for NaN.
std::optional<int> PrefAsInt(const PrefValue& value, bool* clamped = nullptr);
/// A decimal integer's text as an int, held at the int range's ends; nullopt for any other text.
std::optional<int> ClampedDecimalInt(std::string_view text);
/// The value as a float: an int converts, text parses as a number. Nullopt for text that is no number.
std::optional<float> PrefAsFloat(const PrefValue& value);
/// The value's text form: an int in decimal, a float in the shortest form that reads back exactly.
std::string PrefAsText(const PrefValue& value);
/// Reads typed text: an int if it is a decimal integer that fits, else a float if it is a finite number,
/// else the text itself.
PrefValue ParsePrefValue(std::string_view text);

}  // namespace platform
