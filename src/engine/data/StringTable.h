#pragma once
// One language's texts by key, read from a data file of the string folder (`<code>.json`):
//   {"language": "Deutsch",
//    "number": {"group": ".", "decimal": ",", "groupFrom": 4},
//    "texts": {"menu.play": "SPIELEN", "gameover.banked": "+{coins} Münzen gutgeschrieben"}}
// Texts are UTF-8; "{name}" marks a value that code fills in. A malformed file is refused whole, with
// its file, line and key, so a language is either all there or not offered.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// How a language writes numbers.
struct NumberStyle {
  std::string group;       ///< between groups of three digits; empty: never grouped
  std::string decimal = ".";
  int groupFrom = 4;       ///< fewest digits that are grouped (5: "1234" but "12 345")
};

class StringTable {
public:
  struct Entry {
    std::string text;
    int line = 0;  ///< where the file gives it
  };

  /// Reads `file`; nullopt, with `error` as "file:line: message", when it cannot be read or is malformed.
  static std::optional<StringTable> Load(const std::filesystem::path& file, std::string& error);
  /// Parses `text`; `fileName` names it in errors.
  static std::optional<StringTable> Parse(std::string_view text, std::string fileName, std::string& error);
  /// A table made in code (the pseudo-language).
  StringTable(std::string fileName, std::string languageName, NumberStyle numbers, std::map<std::string, Entry, std::less<>> texts);

  /// The text for `key`, or null.
  const Entry* Find(std::string_view key) const;
  const std::map<std::string, Entry, std::less<>>& entries() const { return texts_; }
  /// The file it came from, for messages.
  const std::string& file() const { return file_; }
  /// The language's own name for itself ("Deutsch"), for a language selector.
  const std::string& languageName() const { return languageName_; }
  const NumberStyle& numbers() const { return numbers_; }

private:
  std::string file_;
  std::string languageName_;
  NumberStyle numbers_;
  std::map<std::string, Entry, std::less<>> texts_;
};

/// A number written plainly ("-12345.5", as std::to_chars gives it) in the style's marks ("-12.345,5" in
/// German). A text that is not such a number (an exponent, "inf") comes back as it is.
std::string LocalNumber(std::string_view plain, const NumberStyle& style);
/// `value` with the style's digit groups.
std::string FormatInteger(int64_t value, const NumberStyle& style);

}  // namespace platform
