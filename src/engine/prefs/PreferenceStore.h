#pragma once
// The player's lasting key-value data: coins, owned cars, settings. Reads come from an in-memory copy that
// already holds every write, so they never touch the disk. Commit puts the writes made since the last
// commit on disk in one transaction: a purchase (unlock flag + new balance) lands whole or not at all, and
// a killed process loses at most the writes since its last commit. A file another process holds locked
// never makes a commit wait longer than asked: the changes stay pending, and a store that was locked at
// open is opened again now and then until it can be, when the session's changes are merged into what the
// file holds and saved. Main thread only.
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PrefValue.h"

namespace platform {

class PrefsFile;

class PreferenceStore {
 public:
  /// Opens or creates the store file. A damaged file is renamed aside ("<file>.damaged-<time>") with one
  /// warning and the store starts with the values that could still be read from it; a file that cannot be
  /// written (read-only or full folder) is read if possible and the session keeps its changes in memory,
  /// also said once. A file another process holds locked for longer than `lockWait` is read past the lock
  /// where possible and the store starts `locked()`, also said once. Never throws.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                               std::chrono::milliseconds lockWait = {});
  /// A store with no file; its commits always succeed. For tests and an unusable data folder.
  static std::unique_ptr<PreferenceStore> InMemory();

  /// Commits what is still pending.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The value of `key` as an int (a float rounds to nearest, text parses, a number beyond the int range
  /// reads as its nearest end, logged once per key); `defaultValue` when the key is missing or does not
  /// convert.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The value of `key` as a float (text parses); `defaultValue` when missing or not a number.
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  /// The value of `key` as text (numbers in their shortest exact form); `defaultValue` when missing.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  /// Stores an int under `key`, replacing whatever type the key held.
  void SetInt(std::string_view key, int value);
  /// Stores a float under `key`, replacing whatever type the key held.
  void SetFloat(std::string_view key, float value);
  /// Stores text under `key`, replacing whatever type the key held.
  void SetString(std::string_view key, std::string_view value);

  /// Whether `key` holds a value.
  bool HasKey(std::string_view key) const;
  /// Removes `key`; harmless when it is missing.
  void DeleteKey(std::string_view key);
  /// Removes every key; on disk this happens with the other writes of the same commit.
  void DeleteAll();

  /// Writes everything changed since the last commit in one transaction, waiting up to `lockWait` for
  /// another process's lock; the engine calls it at the end of every frame (no wait) and at quit, and it
  /// costs nothing when nothing changed and the store is not `locked()`. A locked store is first opened
  /// again, at most every kLockRetry when `lockWait` is zero. Returns false when the disk refuses (logged
  /// once per streak of failures) or the file is still locked: the changes stay pending for the next
  /// commit and reads keep seeing them.
  bool Commit(std::chrono::milliseconds lockWait = {});
  /// True when writes wait for the next commit.
  bool HasPendingChanges() const { return !pending_.empty() || clearPending_; }
  /// True while the file was locked by another process when the store opened and has not opened since:
  /// what reads see may be older than the file, and nothing is saved yet.
  bool locked() const { return locked_; }

  /// How often a commit tries to open a locked store again.
  static constexpr std::chrono::milliseconds kLockRetry{250};

  /// Every key with its value as text, sorted by key.
  std::vector<std::pair<std::string, std::string>> List() const;

 private:
  PreferenceStore(std::unique_ptr<PrefsFile> file, PrefMap values, std::filesystem::path path);
  const PrefValue* Find(std::string_view key) const;
  void Set(std::string_view key, PrefValue value);
  bool Write(std::chrono::milliseconds lockWait);
  /// Opens a locked store again; true once it is no longer locked.
  bool Reopen(std::chrono::milliseconds lockWait);
  /// Puts the session's changes over what the file holds now that it opened.
  void MergeInto(PrefMap fileValues);

  std::unique_ptr<PrefsFile> file_;  // null: nothing to write to
  std::filesystem::path path_;       // empty for an in-memory store
  PrefMap values_;                   // what reads see: committed values with the pending changes applied
  PrefChanges pending_;
  bool clearPending_ = false;  // DeleteAll since the last commit; applied before pending_
  bool failing_ = false;       // the last commit failed and was logged
  bool locked_ = false;
  PrefMap lockedBase_;  // while locked: what was read past the lock, which the session's changes build on
  std::chrono::steady_clock::time_point nextReopen_;
  mutable std::set<std::string, std::less<>> warnedClamped_;  // keys whose out-of-range number was logged
};

/// The process-wide store used by game code. Until the app installs one it is an in-memory store, so tests
/// and tools never crash.
PreferenceStore& Prefs();
/// Makes `store` the process-wide store, committing the previous one first; null goes back to in-memory.
void InstallPrefs(std::unique_ptr<PreferenceStore> store);

}  // namespace platform
