/*
 * Scans replay text line by line, splits each line into words and recognises the few lines it
 * needs by word count and keyword. Other lines pass once their words are tested for non-finite
 * numbers. The first fault ends the scan and is reported with its line number; missing parts are
 * looked for after the last line.
 */
#include "ReplayFacts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

namespace platform::server {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    if (end > at) words.push_back(line.substr(at, end - at));
    // With no space left, end is the size, so this steps past it and ends the loop.
    at = end + 1;
  }
  return words;
}

template <typename T>
bool ReadNumber(std::string_view word, T& out) {
  // A value too large for T is an error, and the end test refuses trailing text such as "12x".
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size();
}

bool NotFinite(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Dropping one sign lets "-inf" match; the prefix test below also catches "infinity".
  if (!lower.empty() && (lower[0] == '-' || lower[0] == '+')) lower.erase(0, 1);
  return lower.starts_with("nan") || lower.starts_with("inf");
}

bool IsDigest(std::string_view word) {
  return word.size() == 16 && std::all_of(word.begin(), word.end(), [](char c) { return std::isxdigit((unsigned char)c); });
}

}  // namespace

ReplayFacts ReadReplayFacts(std::string_view text) {
  ReplayFacts facts;
  bool seenFormat = false, seenEnd = false;
  size_t number = 0;
  size_t at = 0;
  // Returns a copy of the facts read so far, so callers must look at error before the other
  // fields.
  auto fail = [&](const std::string& what) {
    facts.error = "line " + std::to_string(number) + ": " + what;
    return facts;
  };
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // Cut before the closing-line test, so blank lines and comments may still follow the closing
    // line.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    if (seenEnd) return fail("text after the closing line");
    if (std::any_of(words.begin(), words.end(), NotFinite)) return fail("a number that is not finite");
    if (!seenFormat) {
      if (words.size() != 2 || words[0] != "velkaro-replay") return fail("not a replay file");
      seenFormat = true;
    } else if (words[0] == "version" && words.size() == 2) {
      facts.version = words[1];
    } else if (words[0] == "seed" && words.size() == 2) {
      if (!ReadNumber(words[1], facts.seed)) return fail("seed expects a number");
    } else if (words.size() == 3 && words[1] == "seed") {
      // A later seed overwrites an earlier one, which leaves the last run's.
      if (!ReadNumber(words[2], facts.seed)) return fail("seed expects a number");
    } else if (words.size() == 3 && words[1] == "end") {
      if (!ReadNumber(words[0], facts.endFrame) || !IsDigest(words[2])) return fail("a bad closing line");
      facts.digest = words[2];
      seenEnd = true;
    }
  }
  if (!seenFormat) return fail("empty");
  if (facts.version.empty()) return fail("no version");
  if (!seenEnd) return fail("no closing line");
  return facts;
}

}  // namespace platform::server
