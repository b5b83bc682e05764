// The preference store's recovery from arbitrary bytes in its file: opening never fails, reads agree
// with the listing, and a commit that reports success is what the next open reads back.
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "Require.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;
using velkaro_fuzz::Require;

// The process id keeps fuzzing processes that run side by side out of each other's folders.
const fs::path& Folder() {
  static const fs::path folder = [] {
    platform::log::SetConsole(false);
    return fs::temp_directory_path() / ("velkaro-fuzz-prefs-" + std::to_string(::getpid()));
  }();
  return folder;
}

// The number reads have no expected value, as the stored text may be anything; they are made so
// that the sanitizers see the conversion.
void ReadEverything(const PreferenceStore& store) {
  for (const auto& [key, text] : store.List()) {
    Require(store.HasKey(key), "a listed key is there");
    Require(store.GetString(key) == text, "a key reads as the text the listing shows");
    store.GetInt(key);
    store.GetFloat(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Clears whatever the previous input left, so that each input starts from its own bytes alone.
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  fs::path file = Folder() / "prefs.sqlite";
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the store opens the file.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  bool committed = false;
  {
    // The block destroys this store before the file is opened again, so the second store cannot
    // lean on the first one still being open.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file);
    ReadEverything(*store);
    store->SetInt("Money", 5);
    store->SetString("Car_Viper", "bought");
    store->DeleteKey("ConsentValue");
    committed = store->Commit();
    // Holds whether or not the commit succeeded; only the checks after reopening depend on
    // `committed`.
    Require(store->GetInt("Money") == 5, "reads see the writes");
  }
  if (committed) {
    std::unique_ptr<PreferenceStore> again = PreferenceStore::Open(file);
    ReadEverything(*again);
    Require(again->GetInt("Money") == 5 && again->GetString("Car_Viper") == "bought", "a commit lasts");
    Require(!again->HasKey("ConsentValue"), "a committed delete lasts");
  }
  return 0;
}
