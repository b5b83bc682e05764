#pragma once
// The texts a player reads, in the language chosen: the string tables of the string folder, one per
// language, with English as the reference every other table is checked against. A text a language
// lacks shows in English and a key no table has shows as itself, each logged once with where it comes
// from; the game goes on either way. Log lines are never looked up here: they stay as written.
//
// One process-wide instance (GetTexts); the program installs the shipped tables, tests may install
// their own. Until then it holds no table and every key reads as itself.
#include "engine/data/StringTable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A text to show in whichever language is current, kept by what shows it so that a change of language
/// writes it again from the same values: the text of `key`, or with no key the code's own `pattern`
/// (not translated), with each "{name}" filled by a value written the current language's way.
struct LocalText {
  struct Value {
    enum class Kind : uint8_t { Plain, Integer, Number, Text };
    std::string name;
    Kind kind = Kind::Plain;
    std::string value;  ///< Plain: as it is; Number: plainly written ("7.5"); Text: a key
    int64_t integer = 0;
    std::vector<Value> inner;  ///< Text: the values of the key's own marks
  };

  std::string key;
  std::string pattern;
  std::vector<Value> values;

  static LocalText Key(std::string key);
  static LocalText Pattern(std::string pattern);
  /// An integer alone, grouped as the language groups digits.
  static LocalText OfInteger(int64_t value);
  /// A plainly written number alone ("7.5"), in the language's decimal mark.
  static LocalText OfNumber(std::string plain);

  LocalText& With(std::string name, std::string plain);
  LocalText& WithInteger(std::string name, int64_t value);
  LocalText& WithNumber(std::string name, std::string plain);
  /// Fills "{name}" with the current language's text of `key` ("ON" inside "VIBRATION: {state}").
  LocalText& WithText(std::string name, std::string key);
  /// Fills "{name}" with `text` (a key and its own values: "CAR {number}").
  LocalText& WithText(std::string name, LocalText text);

  bool empty() const { return key.empty() && pattern.empty(); }
};

class Texts {
public:
  /// The reference language, shown where a table lacks a text.
  static constexpr std::string_view kEnglish = "en";
  /// A language made from English in code: every text 40% longer and in accented letters, to show what
  /// a layout does with longer words and letters above and below the line.
  static constexpr std::string_view kPseudo = "pseudo";

  Texts();
  /// Reads every `<code>.json` of `folder`; a table that is malformed is logged and left out. English
  /// must be there; the pseudo-language is made from it.
  static std::unique_ptr<Texts> Load(const std::filesystem::path& folder);
  /// Adds (or replaces) the table of `code`; the first one added for English is the reference.
  void AddTable(std::string code, StringTable table);

  /// The codes of the languages offered, English first, the pseudo-language not among them.
  std::vector<std::string> Languages() const;
  /// The language's own name for itself ("Deutsch"); the code when its table gives none.
  std::string LanguageName(std::string_view code) const;
  bool Offers(std::string_view code) const;
  const std::string& language() const { return language_; }
  /// Makes `code` the language of every text from now on and tells the listeners (OnChanged) when it
  /// differs from the current one. False, logged, and nothing changed when no table has it.
  bool SetLanguage(std::string_view code);
  /// The first of `preferred` (system locale names or browser tags: "de_DE.UTF-8", "pt-BR", "fr") that
  /// names an offered language, by its language part; English when none does.
  std::string Match(const std::vector<std::string>& preferred) const;

  /// Whether the reference table has `key`.
  bool Has(std::string_view key) const;
  /// The current language's text for `key` (see the header for what a missing one reads as).
  const std::string& Get(std::string_view key) const;
  /// Get(key) with each "{name}" replaced by its value.
  std::string Format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> values) const;
  /// `text` in the current language, its values filled in.
  std::string Render(const LocalText& text) const;
  /// An integer as the current language writes it ("12.345" in German; English stays "12345").
  std::string Integer(int64_t value) const;
  /// A plainly written number ("7.5") in the current language's marks ("7,5"); see LocalNumber.
  std::string Number(std::string_view plain) const;

  /// Calls `listener` after every change of language, so texts built in code can be built again;
  /// returns its id for RemoveOnChanged.
  int OnChanged(std::function<void()> listener);
  void RemoveOnChanged(int id);
  /// Goes up with every change of language and every newly installed set of texts, process-wide, so a
  /// system that keeps shown texts can tell that they are stale.
  uint64_t revision() const { return revision_; }

private:
  const StringTable* Table(std::string_view code) const;
  std::string Fill(std::string_view pattern, const std::vector<LocalText::Value>& values) const;
  std::string Shown(const LocalText::Value& value) const;
  StringTable MakePseudo(const StringTable& english) const;

  std::vector<std::pair<std::string, StringTable>> tables_;  // English first when it was added first
  std::string language_{kEnglish};
  uint64_t revision_ = 0;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
  mutable std::set<std::string, std::less<>> reported_;  // "code/key" already logged as missing
};

/// The process-wide texts.
Texts& GetTexts();
/// Makes `texts` the process-wide texts; null goes back to an empty set.
void InstallTexts(std::unique_ptr<Texts> texts);

}  // namespace platform
