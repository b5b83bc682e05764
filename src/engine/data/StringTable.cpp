/*
 * Loads one language's texts and number marks from JSON, and writes numbers with such marks. Load
 * reads the file and passes its text to Parse, which checks the tree from ParseData member by
 * member and builds a table only if all of it is accepted. Independently of any table,
 * FormatInteger goes through LocalNumber, which leaves the digit grouping to GroupDigits.
 */
#include "engine/data/StringTable.h"

#include "engine/data/DataNode.h"
#include "engine/data/FileText.h"


namespace platform {
namespace {

// Far beyond any text a screen shows; refuses a table that would only cost memory.
constexpr size_t kMaxTextBytes = 4096;

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// Overwrites only the marks the file gives; the others keep the defaults of NumberStyle, so
// without "group" numbers stay ungrouped. On failure `style` may be partly changed, and Parse then
// discards it.
bool ReadNumbers(const DataNode& node, const std::string& file, NumberStyle& style, std::string& error) {
  if (node.kind != DataNode::Kind::Object) {
    error = Where(file, node.line) + "`number` expects an object, got " + node.Describe();
    return false;
  }
  for (const auto& [key, value] : node.members) {
    // The limit counts bytes, not characters, so a mark outside ASCII uses up several of the 8.
    if ((key == "group" || key == "decimal") && value.kind == DataNode::Kind::String && value.text.size() <= 8) {
      (key == "group" ? style.group : style.decimal) = value.text;
    } else if (key == "groupFrom" && value.kind == DataNode::Kind::Int && value.integer >= 4 && value.integer <= 19) {
      style.groupFrom = int(value.integer);
    } else {
      error = Where(file, value.line) + "`number." + key + "` is not a short text \"group\" or \"decimal\" nor a " +
              "\"groupFrom\" of 4 to 19, got " + value.Describe();
      return false;
    }
  }
  return true;
}

}  // namespace

StringTable::StringTable(std::string fileName, std::string languageName, NumberStyle numbers,
                         std::map<std::string, Entry, std::less<>> texts)
    : file_(std::move(fileName)), languageName_(std::move(languageName)), numbers_(std::move(numbers)), texts_(std::move(texts)) {}

std::optional<StringTable> StringTable::Load(const std::filesystem::path& file, std::string& error) {
  FileText read = ReadFileText(file, kMaxDataFileBytes);
  if (!read.text) {
    // No line number here: the reason from ReadFileText is worded to follow the file name
    // directly.
    error = file.string() + " " + read.error;
    return std::nullopt;
  }
  return Parse(*read.text, file.string(), error);
}

std::optional<StringTable> StringTable::Parse(std::string_view text, std::string fileName, std::string& error) {
  ParsedData parsed = ParseData(text);
  if (!parsed.ok) {
    error = Where(fileName, parsed.errorLine) + parsed.error;
    return std::nullopt;
  }
  const DataNode& root = parsed.root;
  if (root.kind != DataNode::Kind::Object) {
    error = Where(fileName, root.line) + "a string table is an object with \"language\", \"number\" and \"texts\"";
    return std::nullopt;
  }
  std::string languageName;
  NumberStyle numbers;
  std::map<std::string, Entry, std::less<>> texts;
  // No member is required: `{}` gives a table without texts or a language name. A known key with
  // the wrong type falls through to the same error as an unknown one.
  for (const auto& [key, value] : root.members) {
    if (key == "language" && value.kind == DataNode::Kind::String) {
      languageName = value.text;
    } else if (key == "number") {
      if (!ReadNumbers(value, fileName, numbers, error)) return std::nullopt;
    } else if (key == "texts" && value.kind == DataNode::Kind::Object) {
      for (const auto& [textKey, entry] : value.members) {
        // A text of 4096 bytes passes, one of 4097 is refused. Its content is left out of the
        // message, which says "a longer one" instead.
        if (entry.kind != DataNode::Kind::String || entry.text.size() > kMaxTextBytes) {
          error = Where(fileName, entry.line) + "text `" + textKey + "` expects a string of at most " +
                  std::to_string(kMaxTextBytes) + " bytes, got " + (entry.kind == DataNode::Kind::String ? "a longer one" : entry.Describe());
          return std::nullopt;
        }
        // ParseData has already refused repeated keys, so this emplace cannot meet an existing
        // entry.
        texts.emplace(textKey, Entry{entry.text, entry.line});
      }
    } else {
      error = Where(fileName, value.line) + "unknown or mistyped member `" + key + "` (" + value.Describe() +
              "); a table has \"language\" (a string), \"number\" and \"texts\" (objects)";
      return std::nullopt;
    }
  }
  return StringTable(std::move(fileName), std::move(languageName), std::move(numbers), std::move(texts));
}

const StringTable::Entry* StringTable::Find(std::string_view key) const {
  // The map's transparent comparison lets the string_view be looked up without building a
  // std::string.
  auto found = texts_.find(key);
  return found == texts_.end() ? nullptr : &found->second;
}

namespace {

std::string GroupDigits(std::string digits, const NumberStyle& style) {
  if (style.group.empty() || digits.size() < size_t(style.groupFrom)) return digits;
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A mark goes before a digit when the digits left, itself included, are a multiple of three:
    // "1234567" gets one at i = 1 and i = 4, giving "1.234.567". The test on i keeps "123456" from
    // starting with a mark.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += style.group;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

// Splits off the sign and the fraction, groups only the whole part and joins them again with the
// style's decimal mark.
std::string LocalNumber(std::string_view plain, const NumberStyle& style) {
  const bool negative = !plain.empty() && plain[0] == '-';
  std::string_view digits = plain.substr(negative ? 1 : 0);
  const size_t point = digits.find('.');
  std::string_view whole = digits.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
  auto allDigits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
  // An empty part counts as all digits, so the whole part needs its own check: ".5" comes back
  // unchanged. So does "1.2.3", whose fraction "2.3" holds another point.
  if (whole.empty() || !allDigits(whole) || !allDigits(fraction)) return std::string(plain);
  std::string local = (negative ? "-" : "") + GroupDigits(std::string(whole), style);
  // Tests for the point rather than for a fraction, so "5." keeps its mark and becomes "5,".
  if (point != std::string_view::npos) local += style.decimal + std::string(fraction);
  return local;
}

std::string FormatInteger(int64_t value, const NumberStyle& style) { return LocalNumber(std::to_string(value), style); }

}  // namespace platform
