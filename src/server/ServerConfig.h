#pragma once
// The score server's settings, from its command line:
//
//   velkaro-server --data-dir DIR --listen 127.0.0.1:PORT [--database URL] [--web DIR] [--game PROGRAM]
//                  [--jobs N] [--per-minute N] [--token-minutes N] [--replay-memory MB]
//
// PORT 0 takes a free port (printed at start-up). Without --database the boards live in SQLite in
// DIR/boards.sqlite; with a postgresql:// URL in that database. --game is the game's program that
// replays the runs (default: velkaro next to the server); --replay-memory caps each replay's address
// space (default 1024 MB; 0 lifts the cap, for a game built with sanitizers).
#include "ChildProcess.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::server {

struct ServerConfig {
  std::string dataDir;
  std::string host = "127.0.0.1";
  int port = 0;
  std::string database;  // empty: SQLite in the data folder
  std::string webDir;    // empty: no files served
  std::string game;      // empty: velkaro next to this program
  int jobs = 0;          // replays played at once; 0: one per processor
  int threads = 64;      // connections served at once
  size_t maxBody = 2u << 20;             // bytes of a request body
  uint64_t maxFrames = 60 * 60 * 30;     // a replay's frames: half an hour at 60 a second
  int tokenSeconds = 3 * 60 * 60;        // how long a seed token may wait for its run
  int attemptsPerToken = 3;              // submissions with one token
  int perMinute = 30;                    // submissions and seed requests per address and minute
  int timeoutSeconds = 10;               // a client's reads and writes
  ChildLimits limits;
  std::function<int64_t()> now;          // unix seconds; empty: the system clock
  std::function<uint32_t()> seeds;       // the runs' seeds; empty: random
};

/// Reads the command line (without the program's name); the error names the argument.
std::optional<ServerConfig> ParseServerArgs(const std::vector<std::string>& args, std::string& error);
/// The command line's usage text.
const char* ServerUsage();

}  // namespace platform::server
