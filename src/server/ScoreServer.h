#pragma once
// The score server's HTTP side: the board service's three routes, the browser build's files when a
// folder is given, and the limits that keep a slow or hostile client from holding it (body size,
// read and write timeouts, a fixed pool of connection threads).
//
//   POST /runs/start                       {"seed": N, "token": "..."}
//   POST /runs                             {"accepted": true, "score": N, "rank": N} or 4xx/503 with a reason
//   GET  /boards/{all|daily|weekly}?car=K&around=PLAYER_ID&limit=N
//                                          {"entries": [{"rank","name","score","car","date"}], "player": {...}}
#include "BoardService.h"
#include "ServerConfig.h"

#include <memory>

namespace httplib {
class Server;
}

namespace platform::server {

class ScoreServer {
public:
  /// Opens the store and finds the game's program; throws std::runtime_error when either fails.
  /// `database` replaces the configured one (tests).
  explicit ScoreServer(const ServerConfig& config, std::unique_ptr<Database> database = nullptr);
  ~ScoreServer();

  /// Binds the configured address; false when it cannot. port() is then the port taken.
  bool Bind();
  int port() const { return port_; }
  /// Serves until Stop() (from any thread).
  void Serve();
  void Stop();

  BoardService& service() { return service_; }

private:
  void Route();

  ServerConfig config_;
  BoardService service_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;
};

}  // namespace platform::server
