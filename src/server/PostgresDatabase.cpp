/*
 * Runs the store's statements on one libpq connection, sending parameters as text and turning the
 * result's columns back into integers or texts. A failed statement throws DatabaseUnavailable and
 * is not repeated; a broken connection is reset then, or opened anew when the next Exec finds it
 * still down.
 */
#include "Database.h"

#include <libpq-fe.h>

namespace platform::server {
namespace {

// Type ids of PostgreSQL's integer columns (pg_type.oid): int8, int2, int4.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;

class PostgresDatabase final : public Database {
public:
  explicit PostgresDatabase(std::string url) : url_(std::move(url)) { Connect(); }
  ~PostgresDatabase() override { PQfinish(connection_); }

  std::vector<SqlRow> Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) Connect();
    std::vector<std::string> texts;
    std::vector<const char*> values;
    // `values` points into these strings, and growing the vector could move them, so the space is
    // reserved first.
    texts.reserve(params.size());
    for (const SqlValue& param : params) {
      texts.push_back(AsText(param));
      // A null pointer is how libpq takes SQL NULL; an empty text stays distinct from it.
      values.push_back(std::holds_alternative<std::monostate>(param) ? nullptr : texts.back().c_str());
    }
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(connection_, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
        PQclear);
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // Copied before the reset below, which replaces the connection's message.
      std::string why = PQerrorMessage(connection_);
      // A connection that broke is opened again by the next call.
      if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
      throw DatabaseUnavailable("postgresql: " + why);
    }
    const char* changed = PQcmdTuples(result.get());
    // The count is empty for statements such as BEGIN, and stoll would throw on that.
    changes_ = changed && *changed ? std::stoll(changed) : 0;
    std::vector<SqlRow> rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
      SqlRow row;
      for (int c = 0; c < PQnfields(result.get()); ++c) {
        if (PQgetisnull(result.get(), r, c)) {
          row.emplace_back(std::monostate{});
          continue;
        }
        std::string text(PQgetvalue(result.get(), r, c), size_t(PQgetlength(result.get(), r, c)));
        Oid type = PQftype(result.get(), c);
        // COUNT and ROW_NUMBER are int8, so they arrive as integers too.
        if (type == kInt8 || type == kInt2 || type == kInt4) {
          row.emplace_back(AsInt(text));
        } else {
          row.emplace_back(std::move(text));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  int64_t Changes() override { return changes_; }
  const char* Kind() const override { return "postgresql"; }

private:
  void Connect() {
    // Does nothing on the first call, when the pointer is null; later it frees the old connection.
    PQfinish(connection_);
    connection_ = PQconnectdb(url_.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
      std::string why = PQerrorMessage(connection_);
      throw DatabaseUnavailable("postgresql: " + why);
    }
    // Notices (a table that already exists) are not the server's log.
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
  }

  std::string url_;
  PGconn* connection_ = nullptr;
  int64_t changes_ = 0;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url) { return std::make_unique<PostgresDatabase>(url); }

}  // namespace platform::server
