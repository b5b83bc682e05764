#pragma once
// The one SQL interface the score server's store speaks, with a SQLite and a PostgreSQL implementation.
// Statements are written once, in the dialect both accept, with numbered parameters ($1, $2, ...) that
// are always bound, never pasted into the text. A connection is used by one thread at a time; the
// store serialises its calls.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform::server {

/// A parameter or a column value: SQL NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

/// The database cannot be reached or failed in a way the request cannot fix; the server answers 503.
class DatabaseUnavailable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Database {
public:
  virtual ~Database() = default;
  /// Runs one statement with its parameters and returns its rows (columns as integers or texts, by the
  /// column's type). Throws DatabaseUnavailable when the database is gone; a lost connection is opened
  /// again on the next call.
  virtual std::vector<SqlRow> Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  /// Rows changed by the last Exec.
  virtual int64_t Changes() = 0;
  /// "sqlite" or "postgresql".
  virtual const char* Kind() const = 0;
};

/// SQLite in `file` (created with its folder when missing).
std::unique_ptr<Database> OpenSqlite(const std::string& file);
/// PostgreSQL at a connection string ("postgresql://user@host:port/db"). Throws DatabaseUnavailable
/// when the first connection fails.
std::unique_ptr<Database> OpenPostgres(const std::string& url);

/// A column as an integer (0 for NULL; a text is read as a decimal number).
int64_t AsInt(const SqlValue& value);
/// A column as a text (empty for NULL).
std::string AsText(const SqlValue& value);

}  // namespace platform::server
