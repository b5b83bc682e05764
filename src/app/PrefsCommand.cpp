#include "app/PrefsCommand.h"

#include <chrono>
#include <variant>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsFile.h"

namespace platform {
namespace {

constexpr const char* kUsage =
    "usage: prefs list            print every key as \"key\" = \"value\"\n"
    "       prefs get KEY         print the value of KEY\n"
    "       prefs set KEY VALUE   store VALUE: an integer, else a number, else text\n"
    "       prefs clear           delete every key\n";

// How long the command waits for a store another process holds locked; it runs from the shell, where a
// pause is better than a refusal.
constexpr std::chrono::milliseconds kLockWait{2000};

// The length of the UTF-8 sequence that starts `text`; 0 when it is not one (a stray or overlong byte,
// a surrogate, a code point beyond U+10FFFF, a cut-off end).
size_t Utf8Length(std::string_view text) {
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  auto continues = [&](size_t i, unsigned low = 0x80, unsigned high = 0xbf) {
    return byte(i) >= low && byte(i) <= high;
  };
  unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return continues(1) ? 2 : 0;
  if (lead >= 0xe0 && lead <= 0xef) {
    bool second = lead == 0xe0 ? continues(1, 0xa0) : lead == 0xed ? continues(1, 0x80, 0x9f) : continues(1);
    return second && continues(2) ? 3 : 0;
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    bool second = lead == 0xf0 ? continues(1, 0x90) : lead == 0xf4 ? continues(1, 0x80, 0x8f) : continues(1);
    return second && continues(2) && continues(3) ? 4 : 0;
  }
  return 0;
}

// Text as the terminal may show it: control characters (a newline, an escape sequence, the two-byte C1
// controls), bytes that are no UTF-8, the backslash and `quote` are written as escapes, so a stored key
// can neither fake lines nor move the cursor, and bytes are shown as they are stored.
std::string Escaped(std::string_view text, char quote = '\0') {
  static constexpr char kHex[] = "0123456789abcdef";
  auto hex = [](unsigned char c) { return std::string{'\\', 'x', kHex[c >> 4], kHex[c & 15]}; };
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    const size_t length = Utf8Length(text.substr(at));
    const bool c1Control = c == 0xc2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xa0;
    if (c == '\\' || (quote && c == static_cast<unsigned char>(quote))) {
      shown += {'\\', static_cast<char>(c)};
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (length == 0 || c < 0x20 || c == 0x7f) {
      shown += hex(c);
    } else if (c1Control) {
      shown += hex(c) + hex(static_cast<unsigned char>(text[at + 1]));
      at += 2;
      continue;
    } else {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    ++at;
  }
  return shown;
}

// A key or value in "list": in quotes, with a quote inside escaped, so where each ends is never in doubt.
std::string Quoted(std::string_view text) { return '"' + Escaped(text, '"') + '"'; }

bool IsCommand(const std::vector<std::string>& args, const char* verb, size_t operands) {
  return !args.empty() && args[0] == verb && args.size() == operands + 1;
}

void Store(PreferenceStore& store, const std::string& key, const std::string& text, std::ostream& err) {
  PrefValue value = ParsePrefValue(text);
  std::optional<int> clamped = std::holds_alternative<int>(value) ? std::nullopt : ClampedDecimalInt(text);
  if (clamped) {
    err << text << " lies outside the integer range; stored " << *clamped << "\n";
    store.SetInt(key, *clamped);
  } else if (const int* number = std::get_if<int>(&value)) {
    store.SetInt(key, *number);
  } else if (const float* number = std::get_if<float>(&value)) {
    store.SetFloat(key, *number);
  } else {
    store.SetString(key, text);
  }
}

int Save(PreferenceStore& store, const std::filesystem::path& file, std::ostream& err) {
  if (store.Commit(kLockWait)) return 0;
  err << "cannot write " << file.string() << "\n";
  return 1;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err) {
  bool known = IsCommand(args, "list", 0) || IsCommand(args, "get", 1) || IsCommand(args, "set", 2) ||
               IsCommand(args, "clear", 0);
  if (!known) {
    err << kUsage;
    return 2;
  }
  std::filesystem::path file = dataDir / "prefs.sqlite";
  if (std::string notAFile = PrefsFile::NotAFile(file); !notAFile.empty()) {
    err << "cannot use " << file.string() << ": " << notAFile << "\n";
    return 1;
  }
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file, kLockWait);
  const std::string& verb = args[0];
  if (verb == "list") {
    for (const auto& [key, value] : store->List()) out << Quoted(key) << " = " << Quoted(value) << "\n";
    return 0;
  }
  if (verb == "get") {
    if (!store->HasKey(args[1])) {
      err << "no key " << Quoted(args[1]) << " in " << file.string() << "\n";
      return 1;
    }
    out << Escaped(store->GetString(args[1])) << "\n";
    return 0;
  }
  if (verb == "set") {
    Store(*store, args[1], args[2], err);
  } else {
    store->DeleteAll();
  }
  return Save(*store, file, err);
}

}  // namespace platform
