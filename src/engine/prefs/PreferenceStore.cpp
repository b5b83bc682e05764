/*
 * Keeps preferences in a map that answers every read, and beside it the changes not yet saved. A
 * set or delete updates both at once, and Commit hands the pending changes to the file and forgets
 * them only when the write succeeds. A store that found its file locked works from what could be
 * read, and a later Commit opens the file again and merges the session's changes into it before
 * saving. One process-wide store is reached through Prefs and replaced through InstallPrefs.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <utility>

#include "engine/base/Log.h"
#include "engine/prefs/PrefsFile.h"

namespace platform {

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                      std::chrono::milliseconds lockWait) {
  PrefsFile::Opened opened = PrefsFile::Open(file, lockWait);
  auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(opened.file), opened.values, file));
  if (!opened.lockedBecause.empty()) {
    store->locked_ = true;
    // The store took its own copy above, so this one stays as it was read, for MergeInto to tell
    // which keys the file changed meanwhile.
    store->lockedBase_ = std::move(opened.values);
    store->nextReopen_ = std::chrono::steady_clock::now() + kLockRetry;
    log::Warn(fmt::format("Preferences: {} is locked by another program ({}); going on with what could be read "
                          "and saving this session's changes once it is free",
                          file.string(), opened.lockedBecause));
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr, {}, {}));
}

PreferenceStore::PreferenceStore(std::unique_ptr<PrefsFile> file, PrefMap values, std::filesystem::path path)
    : file_(std::move(file)), path_(std::move(path)), values_(std::move(values)) {}

// Defined where PrefsFile is a complete type, which destroying `file_` requires. The commit here
// waits for no lock.
PreferenceStore::~PreferenceStore() { Commit(); }

const PrefValue* PreferenceStore::Find(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const PrefValue* value = Find(key);
  if (!value) return defaultValue;
  bool clamped = false;
  std::optional<int> number = PrefAsInt(*value, &clamped);
  // `emplace` reports true only the first time a key goes in, which limits the warning to one per
  // key. A clamped result always holds a number, so the dereference below is valid.
  if (clamped && warnedClamped_.emplace(key).second) {
    log::Warn(fmt::format("Preferences: \"{}\" holds {}, outside the integer range; it reads as {}", key,
                          PrefAsText(*value), *number));
  }
  return number.value_or(defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const PrefValue* value = Find(key);
  return value ? PrefAsFloat(*value).value_or(defaultValue) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* value = Find(key);
  return value ? PrefAsText(*value) : std::string(defaultValue);
}

void PreferenceStore::Set(std::string_view key, PrefValue value) {
  values_.insert_or_assign(std::string(key), value);
  // Only the latest change to a key is kept: setting 5 and then 7 before a commit writes just 7.
  pending_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) {
  // Also recorded for a key the cache lacks: the file may hold it as an unreadable row.
  if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  // Earlier changes are moot once everything goes. Those made after this call collect in
  // `pending_` again and are applied after the clear.
  pending_.clear();
  clearPending_ = true;
}

bool PreferenceStore::Commit(std::chrono::milliseconds lockWait) {
  // A store that is still locked reports success only if it has nothing to save.
  if (locked_ && !Reopen(lockWait)) return !HasPendingChanges();
  // Tested after Reopen, because the merge may have dropped the last pending change.
  if (!HasPendingChanges()) return true;
  // An empty path means an in-memory store: there is nothing to write, and `values_` already holds
  // the changes.
  if (!path_.empty() && !Write(lockWait)) return false;
  pending_.clear();
  clearPending_ = false;
  return true;
}

bool PreferenceStore::Reopen(std::chrono::milliseconds lockWait) {
  const auto now = std::chrono::steady_clock::now();
  // Commits that don't wait, such as the one each frame, try at most once per kLockRetry; a caller
  // ready to wait gets its try at once.
  if (lockWait.count() == 0 && now < nextReopen_) return false;
  nextReopen_ = now + kLockRetry;
  PrefsFile::Opened opened = PrefsFile::Open(path_, lockWait);
  if (!opened.lockedBecause.empty()) return false;
  locked_ = false;
  file_ = std::move(opened.file);
  MergeInto(std::move(opened.values));
  if (file_) log::Info(fmt::format("Preferences: {} is free again; saving this session's changes", path_.string()));
  return true;
}

namespace {

bool SameValue(const PrefMap& one, const PrefMap& other, std::string_view key) {
  auto a = one.find(key);
  auto b = other.find(key);
  // A key missing from both maps counts as unchanged, one missing from a single map as changed.
  if (a == one.end() || b == other.end()) return (a == one.end()) == (b == other.end());
  return a->second == b->second;
}

}  // namespace

void PreferenceStore::MergeInto(PrefMap fileValues) {
  PrefMap base = std::exchange(lockedBase_, {});
  // After DeleteAll the file's values all go, so there is no conflict to look for and every later
  // change stands.
  if (!clearPending_) {
    // A key another program changed while it held the file was also changed here from an older value:
    // neither side can be trusted to include the other, and the file's is the one already saved.
    int changedThere = 0;
    std::string first;
    for (auto change = pending_.begin(); change != pending_.end();) {
      // With a base of 100, a file that still says 100 lets the session's change stand, while a
      // file that says 80 wins and the change is dropped.
      if (SameValue(fileValues, base, change->first)) {
        ++change;
        continue;
      }
      if (changedThere++ == 0) first = change->first;
      change = pending_.erase(change);
    }
    if (changedThere > 0) {
      log::Warn(fmt::format("Preferences: another program changed {} keys in {} that this session changed too "
                            "(first: \"{}\"); they keep the file's values",
                            changedThere, path_.string(), first));
    }
  }
  // Reads are rebuilt from the file's values with the surviving changes on top, so keys that only
  // the other program changed show up too.
  values_ = clearPending_ ? PrefMap{} : std::move(fileValues);
  for (const auto& [key, value] : pending_) {
    if (value) {
      values_.insert_or_assign(key, *value);
    } else if (auto found = values_.find(key); found != values_.end()) {
      values_.erase(found);
    }
  }
}

bool PreferenceStore::Write(std::chrono::milliseconds lockWait) {
  if (!file_) return false;  // Open already said this session stays in memory
  std::string error;
  if (!file_->Write(clearPending_, pending_, lockWait, error)) {
    // Commit may run every frame, so only the first failure of a streak is logged; the flag also
    // lets the next success be announced.
    if (!failing_) {
      log::Error(fmt::format("Preferences: cannot save to {} ({}); keeping the changes in memory and retrying",
                             path_.string(), error));
    }
    failing_ = true;
    return false;
  }
  if (failing_) log::Info(fmt::format("Preferences: saving to {} works again", path_.string()));
  failing_ = false;
  return true;
}

std::vector<std::pair<std::string, std::string>> PreferenceStore::List() const {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.emplace_back(key, PrefAsText(value));
  return entries;
}

namespace {

std::unique_ptr<PreferenceStore>& Installed() {
  // Created on first use and destroyed at exit, when the store's destructor commits what is left.
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

PreferenceStore& Prefs() {
  std::unique_ptr<PreferenceStore>& store = Installed();
  if (!store) store = PreferenceStore::InMemory();
  return *store;
}

void InstallPrefs(std::unique_ptr<PreferenceStore> store) {
  std::unique_ptr<PreferenceStore>& installed = Installed();
  // If this commit fails, the old store's destructor tries once more during the assignment below;
  // after that its unsaved changes are gone.
  if (installed) installed->Commit();
  installed = std::move(store);
}

}  // namespace platform

