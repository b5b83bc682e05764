#pragma once
// What the score server does, apart from HTTP: hands out seed tokens, judges submitted runs and reads
// the boards. Every answer is a status and a JSON body; a refused run has a reason code and leaves
// nothing stored (its token only counts the attempt):
//
//   malformed      the body, the replay or its numbers cannot be read; the replay is not a run
//   bad_name       the board name is not allowed (the token stays unspent)
//   unknown_token  no such token
//   token_used     the token's run is stored already
//   token_expired  the token waited too long for its run
//   rate_limited   too many submissions with the token or from the address this minute
//   too_large      the body or the replay's frames are over their limit
//   other_version  the replay comes from another game version
//   other_seed     the replay plays another seed than the token's
//   diverged       the replay does not end on its recorded frame with its recorded digest
//   too_costly     the replay ran out of time, memory or output while it played
//   forged_score   the score the game claims is not the score the replay produces
//   unavailable    the database cannot be reached (503); try again later
#include "BoardStore.h"
#include "RateLimiter.h"
#include "ServerConfig.h"
#include "Verifier.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform::server {

struct Answer {
  int status = 200;
  nlohmann::json body;
};

/// The boards a GET asks for: all, daily or weekly, with its query's values as given.
struct BoardRequest {
  std::string board;
  std::string car;     // empty: all cars
  std::string around;  // a player id, or empty
  std::string limit;   // empty: 20
};

class BoardService {
public:
  BoardService(const ServerConfig& config, std::unique_ptr<Database> database);

  Answer StartRun(const std::string& address);
  Answer SubmitRun(const std::string& address, const std::string& body);
  Answer ReadBoard(const BoardRequest& request);

  /// The game version the runs must come from.
  const std::string& gameVersion() const { return version_; }
  BoardStore& store() { return store_; }

private:
  Answer Judge(const std::string& body);
  int64_t Now() const;

  ServerConfig config_;
  BoardStore store_;
  Verifier verifier_;
  RateLimiter submissions_;
  RateLimiter starts_;
  std::string version_;
};

/// A refusal's answer.
Answer Refusal(int status, const std::string& reason, const std::string& detail = {});
/// The date of `unixSeconds` as the boards show it ("2027-01-04T09:30:00Z").
std::string IsoDate(int64_t unixSeconds);

}  // namespace platform::server
