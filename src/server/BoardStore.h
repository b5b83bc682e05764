#pragma once
// The boards' store: one-use seed tokens and the verified runs, on either database, with one schema.
// A run is stored in the same transaction that spends its token, so a token's run is stored at most
// once however many submissions race for it, and a run is on disk before it is acknowledged.
// Tokens and player keys are secrets: only their SHA-256 hashes are stored.
#include "Database.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::server {

/// A token as a submission finds it, after counting the submission.
struct TokenState {
  uint32_t seed = 0;
  int64_t expires = 0;  // unix seconds
  bool used = false;
  int64_t attempts = 0;  // submissions with this token so far, this one included
};

/// A verified run to store.
struct RunRecord {
  std::string tokenHash;
  std::string playerId;  // the public id of the player's key
  std::string name;
  int64_t score = 0;
  int car = 0;
  int64_t created = 0;  // unix seconds
  uint32_t seed = 0;
  int64_t frames = 0;
  std::string digest;
};

/// One line of a board.
struct BoardEntry {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  int car = 0;
  int64_t created = 0;
  std::string playerId;
};

/// Which runs a board ranks: those since `since` (unix seconds), of car `car` (-1: all cars).
struct BoardQuery {
  int64_t since = 0;
  int car = -1;
};

class BoardStore {
public:
  /// Creates the schema when it is missing.
  explicit BoardStore(std::unique_ptr<Database> database);

  void IssueToken(const std::string& tokenHash, uint32_t seed, int64_t created, int64_t expires);
  /// Counts a submission against the token; empty when there is no such token.
  std::optional<TokenState> CountSubmission(const std::string& tokenHash);
  /// Spends the token and stores the run, both or neither; false when the token was spent already.
  bool StoreRun(const RunRecord& run);

  /// The best run of each player, best first, at most `limit`.
  std::vector<BoardEntry> Board(const BoardQuery& query, int limit);
  /// The player's best run with its rank on the board.
  std::optional<BoardEntry> PlayerBest(const BoardQuery& query, const std::string& playerId);
  /// The rank `score` takes on the all-time board of all cars for `playerId`.
  int64_t RankOf(int64_t score, const std::string& playerId);
  /// Every stored run, oldest first (for checks of the store).
  std::vector<RunRecord> AllRuns();

  const char* Kind() const { return database_->Kind(); }

private:
  std::vector<SqlRow> Exec(const std::string& sql, const std::vector<SqlValue>& params = {});

  std::mutex mutex_;
  std::unique_ptr<Database> database_;
};

}  // namespace platform::server
