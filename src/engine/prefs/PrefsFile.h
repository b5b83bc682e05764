#pragma once
// The preference store's file: one SQLite table (key TEXT PRIMARY KEY, value, type) of typed values.
// Journal: WAL with synchronous=FULL. A commit then costs one append and one fsync of the log and is
// durable once acknowledged. A rollback journal (DELETE) needs several fsyncs per commit and survives a
// power cut right after a commit only if the journal's removal also reaches the directory.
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
  };

  /// Opens or creates `path` (and its folder). A damaged file is moved aside ("<path>.damaged-<time>")
  /// and a fresh one started with every row of it that still reads; a file that cannot be written is still read when possible. Each of these
  /// is logged as one warning; never throws.
  static Opened Open(const std::filesystem::path& path);

  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  /// Deletes every key when `clearFirst`, then applies `changes`, all in one transaction. On failure
  /// none of it is written and `error` says why.
  bool Write(bool clearFirst, const PrefChanges& changes, std::string& error);

  /// The open database and its prepared statements; defined in the source file.
  struct Connection;

 private:
  explicit PrefsFile(std::unique_ptr<Connection> connection);
  /// Moves a damaged file aside and starts a fresh one holding the rows that still read.
  static Opened ReplaceDamaged(const std::filesystem::path& path, const std::string& reason);
  std::unique_ptr<Connection> connection_;
};

}  // namespace platform
