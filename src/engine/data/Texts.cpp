/*
 * Turns text keys and values into the strings shown on screen, in a language that can change while
 * the game runs. Load reads a folder of JSON tables and passes the accepted ones to AddTable,
 * which also derives the pseudo-language whenever English arrives. Render looks a key up with Get
 * and hands the result to Fill, which asks Shown to write each value; Shown goes back to Get and
 * Fill for a value that is itself a text, so nested texts unfold recursively. SetLanguage switches
 * the table these lookups use, takes a new revision number and then calls the listeners.
 */
#include "engine/data/Texts.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

namespace platform {
namespace {

// One counter serves all Texts instances, so a newly built set differs in revision from the one it
// replaces. The first number given is 1, so a constructed Texts never reports 0.
uint64_t NextRevision() {
  static uint64_t revision = 0;
  return ++revision;
}

// The accented letter each plain one becomes in the pseudo-language (UTF-8, all in Latin-1 so any
// font the game ships draws them).
std::string_view Accented(char c) {
  static const std::pair<char, std::string_view> kLetters[] = {
      {'a', "á"}, {'c', "ç"}, {'e', "é"}, {'i', "í"}, {'n', "ñ"}, {'o', "ö"}, {'u', "ü"}, {'y', "ý"},
      {'A', "Å"}, {'C', "Ç"}, {'E', "É"}, {'I', "Î"}, {'N', "Ñ"}, {'O', "Ö"}, {'U', "Ü"}, {'Y', "Ý"}};
  for (const auto& [plain, accented] : kLetters) {
    if (plain == c) return accented;
  }
  // An empty view tells Pseudo to keep the character as it is.
  return {};
}

// Each word 40% longer (its own letters again, rounded up) and accented; "{name}" stays as code fills it.
std::string Pseudo(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      // A mark with no closing brace takes the rest of the text with it, unchanged.
      const size_t close = text.find('}', i);
      const size_t end = close == std::string_view::npos ? text.size() : close + 1;
      out += text.substr(i, end - i);
      i = end;
      continue;
    }
    size_t end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    // In the default C locale, spaces, digits, punctuation and the bytes of non-ASCII letters all
    // land here. Taking one byte is what keeps the outer loop moving when no word starts at `i`.
    if (end == i) {
      out += text[i++];
      continue;
    }
    std::string_view word = text.substr(i, end - i);
    // Integer form of 0.4 times the length, rounded up: 5 letters give 14 / 5 = 2, so "hello"
    // grows to "hellohe" and comes out as "héllöhé". A single letter gives 6 / 5 = 1 and is
    // doubled.
    const size_t extra = (word.size() * 2 + 4) / 5;
    std::string longer = std::string(word);
    for (size_t k = 0; k < extra; ++k) longer += word[k % word.size()];
    for (char c : longer) {
      std::string_view accented = Accented(c);
      out += accented.empty() ? std::string(1, c) : std::string(accented);
    }
    i = end;
  }
  return out;
}

// "de_DE.UTF-8", "de-AT" and "DE" all name "de".
std::string LanguagePart(std::string_view tag) {
  std::string code;
  for (char c : tag) {
    // A tag that starts with anything but a letter gives an empty code, which Match skips.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

}  // namespace

LocalText LocalText::Key(std::string key) { return {.key = std::move(key), .pattern = {}, .values = {}}; }
LocalText LocalText::Pattern(std::string pattern) { return {.key = {}, .pattern = std::move(pattern), .values = {}}; }
// The number stays a value behind a bare "{n}" instead of being written out now, so each Render
// writes it in the language current at that moment.
LocalText LocalText::OfInteger(int64_t value) { return Pattern("{n}").WithInteger("n", value); }
LocalText LocalText::OfNumber(std::string plain) { return Pattern("{n}").WithNumber("n", std::move(plain)); }

LocalText& LocalText::With(std::string name, std::string plain) {
  values.push_back({.name = std::move(name), .kind = Value::Kind::Plain, .value = std::move(plain), .integer = 0, .inner = {}});
  return *this;
}

LocalText& LocalText::WithInteger(std::string name, int64_t value) {
  values.push_back({.name = std::move(name), .kind = Value::Kind::Integer, .value = {}, .integer = value, .inner = {}});
  return *this;
}

LocalText& LocalText::WithNumber(std::string name, std::string plain) {
  values.push_back({.name = std::move(name), .kind = Value::Kind::Number, .value = std::move(plain), .integer = 0, .inner = {}});
  return *this;
}

LocalText& LocalText::WithText(std::string name, std::string key) { return WithText(std::move(name), Key(std::move(key))); }

LocalText& LocalText::WithText(std::string name, LocalText text) {
  values.push_back({.name = std::move(name), .kind = Value::Kind::Text, .value = std::move(text.key), .integer = 0,
                    .inner = std::move(text.values)});
  return *this;
}

Texts::Texts() : revision_(NextRevision()) {}

std::unique_ptr<Texts> Texts::Load(const std::filesystem::path& folder) {
  auto texts = std::make_unique<Texts>();
  std::vector<std::filesystem::path> files;
  // With an error code, a folder that cannot be opened is reported through `error` instead of an
  // exception; the loop then has nothing to walk and the caller still gets a set, only without
  // tables.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (error) log::Error("string tables: cannot list " + folder.string() + " (" + error.message() + "); every text shows its key");
  // English first: it is the reference the others are checked against.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    // False sorts before true, so (false, "en") comes ahead of (true, "de"). The others follow by
    // name, whatever order the folder lists them in.
    return std::pair(a.stem() != kEnglish, a.stem().string()) < std::pair(b.stem() != kEnglish, b.stem().string());
  });
  for (const auto& file : files) {
    std::string problem;
    if (std::optional<StringTable> table = StringTable::Load(file, problem)) {
      // The file name is the language code. Match looks codes up as lower-case letters only, so a
      // table named otherwise can be chosen through SetLanguage but not found from a system
      // locale.
      texts->AddTable(file.stem().string(), std::move(*table));
    } else {
      log::Error("string table refused: " + problem + "; the language is not offered");
    }
  }
  if (!texts->Table(kEnglish)) log::Error("string tables: " + (folder / "en.json").string() + " is missing; every text shows its key");
  return texts;
}

void Texts::AddTable(std::string code, StringTable table) {
  if (code == kEnglish) {
    // Has to happen before `table` is moved into the list below. Replacing the old pseudo-language
    // with each new English table keeps the keys of the two the same.
    std::erase_if(tables_, [](const auto& t) { return t.first == kPseudo; });
    tables_.emplace_back(std::string(kPseudo), MakePseudo(table));
  }
  std::erase_if(tables_, [&](const auto& t) { return t.first == code; });
  // Taken after the erase, which could have invalidated an earlier iterator. English goes to the
  // front even when it is added last, and Languages relies on that order.
  auto at = code == kEnglish ? tables_.begin() : tables_.end();
  tables_.emplace(at, std::move(code), std::move(table));
}

StringTable Texts::MakePseudo(const StringTable& english) const {
  std::map<std::string, StringTable::Entry, std::less<>> texts;
  for (const auto& [key, entry] : english.entries()) texts.emplace(key, StringTable::Entry{Pseudo(entry.text), entry.line});
  return StringTable("(pseudo-language from " + english.file() + ")", "Pséüdö", NumberStyle{" ", ",", 4}, std::move(texts));
}

// The pointer leads into tables_, so it must not be kept across an AddTable.
const StringTable* Texts::Table(std::string_view code) const {
  auto found = std::find_if(tables_.begin(), tables_.end(), [&](const auto& t) { return t.first == code; });
  return found == tables_.end() ? nullptr : &found->second;
}

std::vector<std::string> Texts::Languages() const {
  std::vector<std::string> codes;
  for (const auto& [code, table] : tables_) {
    if (code != kPseudo) codes.push_back(code);
  }
  return codes;
}

std::string Texts::LanguageName(std::string_view code) const {
  const StringTable* table = Table(code);
  return table && !table->languageName().empty() ? table->languageName() : std::string(code);
}

bool Texts::Offers(std::string_view code) const { return Table(code) != nullptr; }

bool Texts::SetLanguage(std::string_view code) {
  // Tested before the comparison with the current language, so a set without tables refuses even
  // "en".
  if (!Offers(code)) {
    log::Error("language `" + std::string(code) + "` has no string table; the texts stay in `" + language_ + "`");
    return false;
  }
  if (code == language_) return true;
  language_ = std::string(code);
  // Language and revision are both in place before the first listener runs, so a listener that
  // renders again already gets the new texts.
  revision_ = NextRevision();
  // A copy: a listener may attach or detach another.
  const auto listeners = listeners_;
  // Because the loop runs over the copy, a listener removed by an earlier one is still called this
  // time, and one added meanwhile waits for the next change.
  for (const auto& [id, listener] : listeners) listener();
  return true;
}

std::string Texts::Match(const std::vector<std::string>& preferred) const {
  for (const std::string& tag : preferred) {
    const std::string code = LanguagePart(tag);
    // The pseudo-language has a table like the others, so it needs its own test to stay out. A tag
    // without a table passes the turn on: "pt-BR", then "de_DE" gives "de" when only English and
    // German are loaded.
    if (!code.empty() && code != kPseudo && Offers(code)) return code;
  }
  return std::string(kEnglish);
}

bool Texts::Has(std::string_view key) const {
  const StringTable* english = Table(kEnglish);
  return english && english->Find(key);
}

const std::string& Texts::Get(std::string_view key) const {
  const StringTable* english = Table(kEnglish);
  const StringTable* current = Table(language_);
  if (current) {
    if (const StringTable::Entry* entry = current->Find(key)) return entry->text;
  }
  const StringTable::Entry* fallback = english ? english->Find(key) : nullptr;
  // Joins language and key, as in "de/title", so the same gap is reported again when another
  // language has it too.
  const std::string mark = language_ + "/" + std::string(key);
  if (!reported_.contains(mark)) {
    reported_.insert(mark);
    // A fallback implies a current table: language_ starts as English and changes only to a
    // language that has a table, so `current` can be dereferenced here.
    if (fallback) {
      log::Error(current->file() + " has no text `" + std::string(key) + "` (" + english->file() + ":" +
                 std::to_string(fallback->line) + " has it); shown in English");
    } else if (english) {
      log::Error("text key `" + std::string(key) + "` is in no string table (" + english->file() + " lacks it); the key is shown");
    }
  }
  if (fallback) return fallback->text;
  // Kept so the reference stays valid: a key asked for is shown as itself.
  return *reported_.emplace(std::string(key)).first;
}

std::string Texts::Format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> values) const {
  std::string text = Get(key);
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + std::string(name) + "}";
    // The search resumes behind the inserted value, so a value holding its own mark, such as "{n}"
    // for n, does not make the loop run forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

std::string Texts::Render(const LocalText& text) const {
  return Fill(text.key.empty() ? text.pattern : Get(text.key), text.values);
}

// One pass over `pattern`, so a filled-in value (a player's name) is never read for marks.
std::string Texts::Fill(std::string_view pattern, const std::vector<LocalText::Value>& values) const {
  std::string out;
  size_t at = 0;
  while (at < pattern.size()) {
    const size_t open = pattern.find('{', at);
    // Carries npos over when there is no '{', so one test ends the loop both for text without
    // further marks and for a mark left open. What remains is copied after the loop.
    const size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) break;
    out += pattern.substr(at, open - at);
    // In "CAR {number}", `open` is 4 and `close` 11, so the name is the 6 characters from 5 on,
    // and `at` moves to 12, the end.
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    // When two values share a name, the first one added is used. A mark without a value stays in
    // the text as written.
    auto value = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.name == name; });
    if (value == values.end()) {
      out += pattern.substr(open, close + 1 - open);
    } else {
      out += Shown(*value);
    }
    at = close + 1;
  }
  if (at < pattern.size()) out += pattern.substr(at);
  return out;
}

std::string Texts::Shown(const LocalText::Value& value) const {
  switch (value.kind) {
    case LocalText::Value::Kind::Integer: return Integer(value.integer);
    case LocalText::Value::Kind::Number: return Number(value.value);
    // This Get may add a missing key to reported_ while an outer Fill still reads a pattern stored
    // there. Set elements do not move on insertion, so the outer view stays valid.
    case LocalText::Value::Kind::Text: return Fill(Get(value.value), value.inner);
    case LocalText::Value::Kind::Plain: break;
  }
  return value.value;
}

std::string Texts::Integer(int64_t value) const {
  const StringTable* table = Table(language_);
  // The default NumberStyle stands in as long as the current language has no table.
  return FormatInteger(value, table ? table->numbers() : NumberStyle{});
}

std::string Texts::Number(std::string_view plain) const {
  const StringTable* table = Table(language_);
  return LocalNumber(plain, table ? table->numbers() : NumberStyle{});
}

int Texts::OnChanged(std::function<void()> listener) {
  // Ids start at 1 and are not handed out twice by the same set, so removing with an old id cannot
  // hit a later listener.
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Texts::RemoveOnChanged(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

namespace {
std::unique_ptr<Texts>& Installed() {
  // Built on the first call, so GetTexts has an instance to return even before InstallTexts has
  // run.
  static std::unique_ptr<Texts> texts = std::make_unique<Texts>();
  return texts;
}
}  // namespace

Texts& GetTexts() { return *Installed(); }

// Null becomes an empty set because GetTexts dereferences without a check. The previous set is
// destroyed together with its listeners, so references to it end here and listeners must be
// registered again on the new one.
void InstallTexts(std::unique_ptr<Texts> texts) { Installed() = texts ? std::move(texts) : std::make_unique<Texts>(); }

}  // namespace platform
