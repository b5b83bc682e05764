/*
 * Keeps tokens and runs in two tables and ranks the runs with one shared query. A token is
 * inserted by IssueToken, has its tries counted by CountSubmission and is spent by StoreRun, which
 * adds the run. Each of these methods, like the reading ones, holds the mutex for its whole
 * length, so no other statement can land inside StoreRun's transaction on the shared connection.
 */
#include "BoardStore.h"

namespace platform::server {
namespace {

// Order matters: `runs` refers to `tokens`, which must exist first. The statements run at each
// start, but IF NOT EXISTS leaves an existing table as it is, so a column added here does not
// reach it.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, seed BIGINT NOT NULL, created BIGINT NOT NULL, "
    "expires BIGINT NOT NULL, attempts BIGINT NOT NULL DEFAULT 0, used BIGINT NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS runs (token TEXT PRIMARY KEY REFERENCES tokens(hash), player TEXT NOT NULL, "
    "name TEXT NOT NULL, score BIGINT NOT NULL, car BIGINT NOT NULL, created BIGINT NOT NULL, seed BIGINT NOT NULL, "
    "frames BIGINT NOT NULL, digest TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS runs_by_score ON runs (score DESC, created)",
    "CREATE INDEX IF NOT EXISTS runs_by_player ON runs (player, score DESC)",
};

// Each player's best run among the chosen ones ($1 since, $2 car or -1), ranked; the earlier of two
// equal scores ranks first.
constexpr const char* kRanked =
    "WITH chosen AS (SELECT player, name, score, car, created, token, ROW_NUMBER() OVER "
    "(PARTITION BY player ORDER BY score DESC, created, token) AS n FROM runs "
    "WHERE created >= $1 AND ($2 < 0 OR car = $2)), "
    "ranked AS (SELECT ROW_NUMBER() OVER (ORDER BY score DESC, created, token) AS place, name, score, car, "
    "created, player FROM chosen WHERE n = 1) ";

// Reads columns by position, so it depends on the column order of `ranked` in kRanked.
BoardEntry EntryOf(const SqlRow& row) {
  return {.rank = AsInt(row[0]),
          .name = AsText(row[1]),
          .score = AsInt(row[2]),
          .car = int(AsInt(row[3])),
          .created = AsInt(row[4]),
          .playerId = AsText(row[5])};
}

}  // namespace

BoardStore::BoardStore(std::unique_ptr<Database> database) : database_(std::move(database)) {
  for (const char* statement : kSchema) Exec(statement);
}

// Takes no lock itself: the methods calling it hold the mutex, which is not recursive.
std::vector<SqlRow> BoardStore::Exec(const std::string& sql, const std::vector<SqlValue>& params) {
  return database_->Exec(sql, params);
}

void BoardStore::IssueToken(const std::string& tokenHash, uint32_t seed, int64_t created, int64_t expires) {
  std::lock_guard lock(mutex_);
  Exec("INSERT INTO tokens (hash, seed, created, expires) VALUES ($1, $2, $3, $4)",
       {tokenHash, int64_t(seed), created, expires});
}

std::optional<TokenState> BoardStore::CountSubmission(const std::string& tokenHash) {
  std::lock_guard lock(mutex_);
  // Adding and reading in one statement gives each submission its own count, 1 for the first.
  std::vector<SqlRow> rows = Exec(
      "UPDATE tokens SET attempts = attempts + 1 WHERE hash = $1 RETURNING seed, expires, used, attempts", {tokenHash});
  if (rows.empty()) return std::nullopt;
  return TokenState{.seed = uint32_t(AsInt(rows[0][0])),
                    .expires = AsInt(rows[0][1]),
                    .used = AsInt(rows[0][2]) != 0,
                    .attempts = AsInt(rows[0][3])};
}

bool BoardStore::StoreRun(const RunRecord& run) {
  std::lock_guard lock(mutex_);
  Exec("BEGIN");
  try {
    // The `used = 0` condition makes the update change one row for the first caller and none for a
    // later one.
    Exec("UPDATE tokens SET used = 1 WHERE hash = $1 AND used = 0", {run.tokenHash});
    // Changes speaks of the last Exec, so it must be read before another statement runs.
    if (database_->Changes() != 1) {
      Exec("ROLLBACK");
      return false;
    }
    Exec("INSERT INTO runs (token, player, name, score, car, created, seed, frames, digest) "
         "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
         {run.tokenHash, run.playerId, run.name, run.score, int64_t(run.car), run.created, int64_t(run.seed),
          run.frames, run.digest});
    Exec("COMMIT");
    return true;
  } catch (const DatabaseUnavailable&) {
    try {
      Exec("ROLLBACK");
    } catch (const DatabaseUnavailable&) {
      // The connection is gone, and the transaction with it.
    }
    // Rethrows the error that stopped the transaction, even when the rollback failed too.
    throw;
  }
}

std::vector<BoardEntry> BoardStore::Board(const BoardQuery& query, int limit) {
  std::lock_guard lock(mutex_);
  std::vector<BoardEntry> entries;
  // Places are unique, so the limit is exact. If A has 500 and 300 and B reached 500 earlier, B is
  // first, A second, and A's 300 is left out.
  for (const SqlRow& row : Exec(std::string(kRanked) + "SELECT * FROM ranked WHERE place <= $3 ORDER BY place",
                                {query.since, int64_t(query.car), int64_t(limit)}))
    entries.push_back(EntryOf(row));
  return entries;
}

std::optional<BoardEntry> BoardStore::PlayerBest(const BoardQuery& query, const std::string& playerId) {
  std::lock_guard lock(mutex_);
  // Players are ranked before the filter picks one, so the place is the one on the full board,
  // even beyond any limit.
  std::vector<SqlRow> rows = Exec(std::string(kRanked) + "SELECT * FROM ranked WHERE player = $3",
                                  {query.since, int64_t(query.car), playerId});
  if (rows.empty()) return std::nullopt;
  return EntryOf(rows[0]);
}

// Counts the other players whose best is strictly higher. With bests of 900, 700 and 700, a score
// of 700 gets rank 2. The player's own runs are left out, so an older, better one does not lower
// the rank.
int64_t BoardStore::RankOf(int64_t score, const std::string& playerId) {
  std::lock_guard lock(mutex_);
  std::vector<SqlRow> rows = Exec(
      "SELECT COUNT(*) FROM (SELECT player, MAX(score) AS best FROM runs WHERE player <> $1 GROUP BY player) AS b "
      "WHERE best > $2",
      {playerId, score});
  // COUNT returns a row even when nothing matches, so `rows[0]` exists and the rank is 1.
  return 1 + AsInt(rows[0][0]);
}

std::vector<RunRecord> BoardStore::AllRuns() {
  std::lock_guard lock(mutex_);
  std::vector<RunRecord> runs;
  for (const SqlRow& row :
       Exec("SELECT token, player, name, score, car, created, seed, frames, digest FROM runs ORDER BY created, token"))
    runs.push_back({.tokenHash = AsText(row[0]),
                    .playerId = AsText(row[1]),
                    .name = AsText(row[2]),
                    .score = AsInt(row[3]),
                    .car = int(AsInt(row[4])),
                    .created = AsInt(row[5]),
                    .seed = uint32_t(AsInt(row[6])),
                    .frames = AsInt(row[7]),
                    .digest = AsText(row[8])});
  return runs;
}

}  // namespace platform::server
