/*
 * Implements the Database interface on one SQLite connection, opened by the constructor and closed
 * by the destructor. Exec prepares a statement, binds its parameters, steps it to the end and
 * returns all rows in memory. Errors from opening, preparing or stepping surface as
 * DatabaseUnavailable. The free functions at the end read a SqlValue as a number or a text,
 * whichever of the two it holds.
 */
#include "Database.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>

namespace platform::server {
namespace {

class SqliteDatabase final : public Database {
public:
  explicit SqliteDatabase(const std::string& file) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails; it holds the message, so it is
      // read before the close. The destructor does not run for a constructor that throws, hence
      // the close here.
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DatabaseUnavailable(file + ": " + why);
    }
    // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // WAL with full syncs: an acknowledged run is on disk before its answer leaves.
    Exec("PRAGMA journal_mode=WAL", {});
    Exec("PRAGMA synchronous=FULL", {});
  }
  ~SqliteDatabase() override { sqlite3_close(db_); }

  std::vector<SqlRow> Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in sql is compiled; text after it is not run.
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) Fail(sql);
    // Finalizes on every way out. When Fail throws, it has copied the connection's message before
    // the statement goes.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    for (size_t i = 0; i < params.size(); ++i) Bind(statement, i + 1, params[i]);
    std::vector<SqlRow> rows;
    for (;;) {
      int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) Fail(sql);
      rows.push_back(ReadRow(statement));
    }
    return rows;
  }

  // Counts the rows of the latest INSERT, UPDATE or DELETE, so read it before the next one runs; a
  // SELECT leaves it as it was.
  int64_t Changes() override { return sqlite3_changes64(db_); }
  const char* Kind() const override { return "sqlite"; }

private:
  static void Bind(sqlite3_stmt* statement, size_t number, const SqlValue& value) {
    // The statements name their parameters $1, $2, ...: bound by name, so one may appear twice.
    std::string name = "$" + std::to_string(number);
    int index = sqlite3_bind_parameter_index(statement, name.c_str());
    // A parameter that the statement does not name is skipped without an error.
    if (index == 0) return;
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
      sqlite3_bind_int64(statement, index, *i);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the call.
      sqlite3_bind_text(statement, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(statement, index);
    }
  }

  static SqlRow ReadRow(sqlite3_stmt* statement) {
    SqlRow row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER: row.emplace_back(int64_t(sqlite3_column_int64(statement, c))); break;
        case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
        default: {
          // Reals and blobs are read as text too. The text must be fetched before its byte count,
          // since the conversion can change the count; using the count keeps embedded zero bytes.
          const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(std::string(text ? text : "", size_t(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    return row;
  }

  [[noreturn]] void Fail(const std::string& sql) {
    throw DatabaseUnavailable("sqlite: " + std::string(sqlite3_errmsg(db_)) + " in: " + sql.substr(0, 80));
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& file) { return std::make_unique<SqliteDatabase>(file); }

// Text is read up to its first non-digit, so "12abc" gives 12; null, or text without a leading
// number, gives 0.
int64_t AsInt(const SqlValue& value) {
  if (const int64_t* i = std::get_if<int64_t>(&value)) return *i;
  int64_t out = 0;
  if (const std::string* s = std::get_if<std::string>(&value)) std::from_chars(s->data(), s->data() + s->size(), out);
  return out;
}

std::string AsText(const SqlValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  return {};
}

}  // namespace platform::server
