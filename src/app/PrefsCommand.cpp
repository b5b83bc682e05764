#include "app/PrefsCommand.h"

#include <variant>

#include "engine/prefs/PreferenceStore.h"

namespace platform {
namespace {

constexpr const char* kUsage =
    "usage: prefs list            print every key as \"key = value\"\n"
    "       prefs get KEY         print the value of KEY\n"
    "       prefs set KEY VALUE   store VALUE: an integer, else a number, else text\n"
    "       prefs clear           delete every key\n";

// Text as the terminal may show it: control characters (a newline, an escape sequence) and the
// backslash are written as escapes, so a stored key can neither fake lines nor move the cursor.
std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (unsigned char c : text) {
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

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
  if (store.Commit()) return 0;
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
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file);
  const std::string& verb = args[0];
  if (verb == "list") {
    for (const auto& [key, value] : store->List()) out << Shown(key) << " = " << Shown(value) << "\n";
    return 0;
  }
  if (verb == "get") {
    if (!store->HasKey(args[1])) {
      err << "no key \"" << Shown(args[1]) << "\" in " << file.string() << "\n";
      return 1;
    }
    out << Shown(store->GetString(args[1])) << "\n";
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
