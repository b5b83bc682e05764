#include "engine/prefs/PrefsFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"

namespace platform {
namespace {

constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value, type TEXT NOT NULL)";
// The columns this version reads and writes as CheckShape spells them; "*" marks the primary key.
constexpr std::string_view kShape = "key* value type ";
// The type column's names, in the order of PrefValue's alternatives.
constexpr std::array<std::string_view, 3> kTypeNames = {"int", "float", "string"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why a file could not be used. A damaged file is moved aside; a locked one is tried again later; any
// other failure is only worked around.
struct Failure {
  bool damaged = false;
  std::string reason;
  bool locked = false;
};
using Problem = std::optional<Failure>;

// What a readable file holds.
struct Contents {
  PrefMap values;
  int skipped = 0;  // rows whose value does not match their type
  std::string firstSkipped;
  int clamped = 0;  // int rows beyond the int range, read as its nearest end
  std::string firstClamped;
  std::string columnsNeedingValues;  // a newer version's columns that a row this version writes cannot fill
};

Failure FromSqlite(sqlite3* db, int code) {
  int primary = code & 0xff;
  return {primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT, sqlite3_errmsg(db),
          primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, sqlite3_column_bytes(row, column)) : std::string();
}

Problem Prepare(sqlite3* db, std::string_view sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                                nullptr);
  statement.reset(raw);
  if (code != SQLITE_OK) return FromSqlite(db, code);
  return std::nullopt;
}

// Runs `sql`; `text` receives the first column of its first row ("" when there is none).
Problem QueryText(sqlite3* db, std::string_view sql, std::string& text) {
  Statement statement;
  if (Problem problem = Prepare(db, sql, statement)) return problem;
  int code = sqlite3_step(statement.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) return FromSqlite(db, code);
  text = code == SQLITE_ROW ? ColumnText(statement.get(), 0) : std::string();
  return std::nullopt;
}

// Steps a write statement once and makes it ready for the next use; SQLITE_OK when it ran.
int Step(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

// A table with this version's columns reads; columns a newer version added beside them are left as they
// are, and noted in `contents` when a row written without them would be refused.
Problem CheckShape(sqlite3* db, bool& hasTable, Contents& contents) {
  Statement columns;
  constexpr std::string_view kColumns =
      "SELECT name, pk, \"notnull\" AND dflt_value IS NULL FROM pragma_table_info('prefs')";
  if (Problem problem = Prepare(db, kColumns, columns)) return problem;
  std::string shape, ours;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
    std::string name = ColumnText(columns.get(), 0);
    std::string spelled = name + (sqlite3_column_int(columns.get(), 1) ? "* " : " ");
    shape += spelled;
    bool known = name == "key" || name == "value" || name == "type";
    if (known || sqlite3_column_int(columns.get(), 1)) {
      ours += spelled;
    } else if (sqlite3_column_int(columns.get(), 2)) {
      contents.columnsNeedingValues += (contents.columnsNeedingValues.empty() ? "" : ", ") + name;
    }
  }
  if (code != SQLITE_DONE) return FromSqlite(db, code);
  hasTable = !shape.empty();
  if (hasTable && ours != kShape) return Failure{true, "table prefs has the columns " + shape};
  return std::nullopt;
}

std::optional<PrefValue> DecodeValue(sqlite3_stmt* row, bool& clamped) {
  std::string type = ColumnText(row, 2);
  int storage = sqlite3_column_type(row, 1);
  if (type == kTypeNames[0] && storage == SQLITE_INTEGER) {
    sqlite3_int64 number = sqlite3_column_int64(row, 1);
    clamped = number < INT_MIN || number > INT_MAX;
    return static_cast<int>(std::clamp<sqlite3_int64>(number, INT_MIN, INT_MAX));
  } else if (type == kTypeNames[1] && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    return static_cast<float>(sqlite3_column_double(row, 1));
  } else if (type == kTypeNames[1] && storage == SQLITE_NULL) {
    return std::numeric_limits<float>::quiet_NaN();  // SQLite stores a NaN as NULL
  } else if (type == kTypeNames[2] && storage == SQLITE_TEXT) {
    return ColumnText(row, 1);
  }
  return std::nullopt;
}

// Reads the rows `sql` selects (key, value, type). A key met again replaces the earlier row when
// `laterWins`, else keeps it.
Problem ReadRows(sqlite3* db, std::string_view sql, Contents& contents, bool laterWins = true) {
  Statement rows;
  if (Problem problem = Prepare(db, sql, rows)) return problem;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key = ColumnText(rows.get(), 0);
    bool clamped = false;
    std::optional<PrefValue> value = DecodeValue(rows.get(), clamped);
    if (clamped && contents.clamped++ == 0) contents.firstClamped = key;
    if (value) {
      if (laterWins) {
        contents.values.insert_or_assign(std::move(key), std::move(*value));
      } else {
        contents.values.try_emplace(std::move(key), std::move(*value));
      }
    } else if (contents.skipped++ == 0) {
      contents.firstSkipped = std::move(key);
    }
  }
  if (code != SQLITE_DONE) return FromSqlite(db, code);
  return std::nullopt;
}

Problem ReadContents(sqlite3* db, Contents& contents) {
  std::string check;
  // Not quick_check: it does not compare indexes with their tables, and a key missing from the primary-key
  // index is then written a second time beside its old row, which reads may still return.
  if (Problem problem = QueryText(db, "PRAGMA integrity_check", check)) return problem;
  if (check != "ok") return Failure{true, "integrity check: " + check};
  bool hasTable = false;
  if (Problem problem = CheckShape(db, hasTable, contents)) return problem;
  if (!hasTable) return std::nullopt;
  return ReadRows(db, "SELECT key, value, type FROM prefs", contents);
}

// What a damaged file still gives: its rows in storage order up to the first damaged page and, when that
// scan stops early, in reverse order back to it. Often only an index is damaged and every row reads.
// A key read twice keeps its later row, the one written last.
Contents Salvage(const std::filesystem::path& path) {
  Contents contents;
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Db db(raw);
  if (code != SQLITE_OK) return contents;
  if (!ReadRows(db.get(), "SELECT key, value, type FROM prefs ORDER BY rowid", contents)) return contents;
  Contents tail;
  ReadRows(db.get(), "SELECT key, value, type FROM prefs ORDER BY rowid DESC", tail, false);
  for (auto& [key, value] : tail.values) contents.values.insert_or_assign(key, std::move(value));
  return contents;
}

int BindValue(sqlite3_stmt* statement, int column, const PrefValue& value) {
  if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int64(statement, column, *number);
  if (const float* number = std::get_if<float>(&value)) return sqlite3_bind_double(statement, column, *number);
  const std::string& text = std::get<std::string>(value);
  return sqlite3_bind_text64(statement, column, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindText(sqlite3_stmt* statement, int column, std::string_view text) {
  return sqlite3_bind_text64(statement, column, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// "file:" URI of `path` with every byte outside the unreserved set escaped.
std::string FileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
  }
  return uri;
}

std::string LocalTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames a damaged file to "<path>.damaged-<local time>[-n]". A log or journal left beside it needs no
// care: SQLite discards those of an empty database file, which is what the fresh store starts as.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error) {
  std::string base = path.string() + ".damaged-" + LocalTimestamp();
  std::filesystem::path aside = base;
  std::error_code code;
  for (int n = 2; std::filesystem::exists(aside, code); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(path, aside, code);
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  return aside;
}

// Reads what a file we cannot write holds. Without write access to its folder a WAL file opens only as
// immutable, which ignores a log left by a crash, so the plain read-only open is tried first.
Contents ReadUnwritable(const std::filesystem::path& path) {
  for (bool immutable : {false, true}) {
    std::string name = immutable ? FileUri(path) + "?immutable=1" : path.string();
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0),
                               nullptr);
    Db db(raw);
    Contents contents;
    if (code == SQLITE_OK && !ReadContents(db.get(), contents)) return contents;
  }
  return {};
}

void WarnSkipped(const std::filesystem::path& path, const Contents& contents) {
  if (contents.skipped > 0) {
    log::Warn(fmt::format("Preferences: ignored {} unreadable entries in {} (first: \"{}\"); they read as defaults",
                          contents.skipped, path.string(), contents.firstSkipped));
  }
  if (contents.clamped > 0) {
    log::Warn(fmt::format("Preferences: {} integers in {} lie outside the integer range (first: \"{}\"); they "
                          "read as its nearest end",
                          contents.clamped, path.string(), contents.firstClamped));
  }
}

}  // namespace

struct PrefsFile::Connection {
  Db db;
  Statement begin, commit, rollback, clear, store, remove;
};

namespace {

Problem PrepareWrites(sqlite3* db, PrefsFile::Connection& connection) {
  const std::pair<Statement*, std::string_view> statements[] = {
      {&connection.begin, "BEGIN IMMEDIATE"},
      {&connection.commit, "COMMIT"},
      {&connection.rollback, "ROLLBACK"},
      {&connection.clear, "DELETE FROM prefs"},
      // An upsert, not a replace: a newer version's columns keep their values.
      {&connection.store,
       "INSERT INTO prefs(key, value, type) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value, type = excluded.type"},
      {&connection.remove, "DELETE FROM prefs WHERE key = ?1"},
  };
  for (const auto& [statement, sql] : statements) {
    if (Problem problem = Prepare(db, sql, *statement)) return problem;
  }
  return std::nullopt;
}

int Milliseconds(std::chrono::milliseconds wait) {
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INT_MAX));
}

Problem OpenWritable(const std::filesystem::path& path, PrefsFile::Connection& connection, Contents& contents,
                     std::chrono::milliseconds lockWait) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection.db.reset(raw);
  if (code != SQLITE_OK) return Failure{false, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, Milliseconds(lockWait));
  if (Problem problem = ReadContents(raw, contents)) return problem;
  if (sqlite3_db_readonly(raw, "main") == 1) return Failure{false, "the file is read-only"};
  if (!contents.columnsNeedingValues.empty()) {
    return Failure{false, "a newer version of the game wrote it, with columns this one cannot fill (" +
                              contents.columnsNeedingValues + ")"};
  }
  std::string mode;
  if (Problem problem = QueryText(raw, "PRAGMA journal_mode=WAL", mode)) return problem;
  // Where WAL is unavailable, only EXTRA makes a rollback-journal commit survive a power cut.
  std::string ignored;
  if (Problem problem = QueryText(raw, mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA",
                                  ignored)) {
    return problem;
  }
  // A small log, folded into the file every 8 pages and cut back after: a browser copies the whole log
  // to its storage after each commit, and the run commits every second.
  if (mode == "wal") {
    if (Problem problem = QueryText(raw, "PRAGMA wal_autocheckpoint=8", ignored)) return problem;
    if (Problem problem = QueryText(raw, "PRAGMA journal_size_limit=32768", ignored)) return problem;
  }
  if (Problem problem = QueryText(raw, kCreateTable, ignored)) return problem;
  return PrepareWrites(raw, connection);
}

// Stores or deletes one key inside the open transaction.
int ApplyChange(PrefsFile::Connection& connection, std::string_view key, const std::optional<PrefValue>& value) {
  sqlite3_stmt* statement = value ? connection.store.get() : connection.remove.get();
  int code = BindText(statement, 1, key);
  if (code == SQLITE_OK && value) code = BindValue(statement, 2, *value);
  if (code == SQLITE_OK && value) code = BindText(statement, 3, kTypeNames[value->index()]);
  return code == SQLITE_OK ? Step(statement) : code;
}

bool WriteChanges(PrefsFile::Connection& c, bool clearFirst, const PrefChanges& changes, std::string& error) {
  int code = Step(c.begin.get());
  if (code == SQLITE_OK && clearFirst) code = Step(c.clear.get());
  for (auto change = changes.begin(); code == SQLITE_OK && change != changes.end(); ++change) {
    code = ApplyChange(c, change->first, change->second);
  }
  if (code == SQLITE_OK) code = Step(c.commit.get());
  if (code == SQLITE_OK) return true;
  error = sqlite3_errmsg(c.db.get());
  if (!sqlite3_get_autocommit(c.db.get())) Step(c.rollback.get());
  return false;
}

}  // namespace

PrefsFile::PrefsFile(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

PrefsFile::~PrefsFile() = default;

std::string PrefsFile::NotAFile(const std::filesystem::path& path) {
  std::error_code code;
  std::filesystem::file_status status = std::filesystem::status(path, code);
  if (code || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
  return std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
}

PrefsFile::Opened PrefsFile::Open(const std::filesystem::path& path, std::chrono::milliseconds lockWait) {
  // SQLite would wait for ever on a pipe and misread a device.
  if (std::string notAFile = NotAFile(path); !notAFile.empty()) {
    log::Warn(fmt::format("Preferences: cannot use {} ({}); it is left alone and changes this session stay in "
                          "memory",
                          path.string(), notAFile));
    return {};
  }
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  auto connection = std::make_unique<Connection>();
  Contents contents;
  Problem problem = OpenWritable(path, *connection, contents, lockWait);
  if (!problem) {
    WarnSkipped(path, contents);
    return {std::unique_ptr<PrefsFile>(new PrefsFile(std::move(connection))), std::move(contents.values), {}};
  }
  connection.reset();  // the file must be closed before it can move
  if (problem->locked) return {nullptr, ReadUnwritable(path).values, problem->reason};
  if (!problem->damaged) {
    contents = ReadUnwritable(path);
    log::Warn(fmt::format("Preferences: cannot write {} ({}); changes this session stay in memory", path.string(),
                          problem->reason));
    WarnSkipped(path, contents);
    return {nullptr, std::move(contents.values), {}};
  }
  return ReplaceDamaged(path, problem->reason);
}

PrefsFile::Opened PrefsFile::ReplaceDamaged(const std::filesystem::path& path, const std::string& reason) {
  PrefMap salvaged = Salvage(path).values;
  std::string kept = salvaged.empty() ? "started with defaults"
                                      : fmt::format("kept the {} keys that still read", salvaged.size());
  std::string error;
  std::optional<std::filesystem::path> aside = MoveAside(path, error);
  if (!aside) {
    log::Warn(fmt::format("Preferences: {} is damaged ({}) and cannot be moved aside ({}); {}, and changes this "
                          "session stay in memory",
                          path.string(), reason, error, kept));
    return {nullptr, std::move(salvaged), {}};
  }
  auto connection = std::make_unique<Connection>();
  Contents fresh;
  Problem again = OpenWritable(path, *connection, fresh, {});
  PrefChanges changes(salvaged.begin(), salvaged.end());
  if (!again && !salvaged.empty() && !WriteChanges(*connection, false, changes, error)) again = Failure{false, error};
  if (again) {
    log::Warn(fmt::format("Preferences: {} was damaged ({}) and moved to {}, but no fresh store can be written "
                          "({}); {}, and changes this session stay in memory",
                          path.string(), reason, aside->string(), again->reason, kept));
    return {nullptr, std::move(salvaged), {}};
  }
  log::Warn(fmt::format("Preferences: {} was damaged ({}); moved it to {} and {}", path.string(), reason,
                        aside->string(), kept));
  return {std::unique_ptr<PrefsFile>(new PrefsFile(std::move(connection))), std::move(salvaged), {}};
}

bool PrefsFile::Write(bool clearFirst, const PrefChanges& changes, std::chrono::milliseconds lockWait,
                      std::string& error) {
  sqlite3_busy_timeout(connection_->db.get(), Milliseconds(lockWait));
  return WriteChanges(*connection_, clearFirst, changes, error);
}

}  // namespace platform
