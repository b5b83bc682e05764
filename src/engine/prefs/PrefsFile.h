#pragma once
// The preference store's file: one SQLite table (key TEXT PRIMARY KEY, value, type) of typed values.
// Journal: WAL with synchronous=FULL. A commit then costs one append and one fsync of the log and is
// durable once acknowledged. A rollback journal (DELETE) needs several fsyncs per commit and survives a
// power cut right after a commit only if the journal's removal also reaches the directory.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefValue.h"

namespace platform {

class PrefsFile {
 public:
  /// What opening found: the file to write to (null when it cannot be written) and the values it held.
  struct Opened {
    std::unique_ptr<PrefsFile> file;
    PrefMap values;
    /// Set when another process holds the file's lock: `file` is null, `values` is what could be read past
    /// the lock (possibly older than the file), and opening again later may succeed. Not logged.
    std::string lockedBecause;
  };

  /// Opens or creates `path` (and its folder), waiting up to `lockWait` for another process's lock. A
  /// damaged file is moved aside ("<path>.damaged-<time>") and a fresh one started with every row of it
  /// that still reads; a file that cannot be written is still read when possible, and so is one whose
  /// table a newer version gave columns that need values this version cannot give. Extra columns are kept.
  /// Each of these is logged as one warning; a path that is no regular file (a pipe, a device, a folder) is
  /// refused without being opened. Never throws.
  static Opened Open(const std::filesystem::path& path, std::chrono::milliseconds lockWait = {});

  /// Why `path` cannot hold a store: it exists and is no regular file. Empty when it can.
  static std::string NotAFile(const std::filesystem::path& path);

  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  /// Deletes every key when `clearFirst`, then applies `changes`, all in one transaction, waiting up to
  /// `lockWait` for another process's lock. On failure none of it is written and `error` says why.
  bool Write(bool clearFirst, const PrefChanges& changes, std::chrono::milliseconds lockWait, std::string& error);

  /// The open database and its prepared statements; defined in the source file.
  struct Connection;

 private:
  explicit PrefsFile(std::unique_ptr<Connection> connection);
  /// Moves a damaged file aside and starts a fresh one holding the rows that still read.
  static Opened ReplaceDamaged(const std::filesystem::path& path, const std::string& reason);
  std::unique_ptr<Connection> connection_;
};

}  // namespace platform
