#pragma once
// A score server in the test's own process on a free port of 127.0.0.1, over SQLite in a scratch
// folder or over the PostgreSQL cluster that tests/server/with_postgres.sh starts (its URL in
// VELKARO_TEST_POSTGRES), with a clock and seeds the test sets; and real runs recorded by the game's
// program for it to judge.
#include "server/ScoreServer.h"

#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace server_test {

/// The backends the tests run on: SQLite always, PostgreSQL when a cluster is there.
std::vector<std::string> Backends();

/// Names a test by its backend: Suite.Test/sqlite, Suite.Test/postgresql.
inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

/// A headless autoplay run recorded on `seed`: the replay's text and the score its run line gives.
struct Recording {
  std::string replay;
  int64_t score = 0;
};
/// Recorded once per seed and length in a test program.
const Recording& Recorded(uint32_t seed, int seconds = 3);

struct Reply {
  int status = 0;  // 0: no answer
  nlohmann::json body;
};

class ServerHarness {
public:
  /// `backend` is "sqlite" or "postgresql"; the PostgreSQL database is emptied first.
  ServerHarness(const std::string& backend, const std::filesystem::path& dataDir,
                const std::function<void(platform::server::ServerConfig&)>& adjust = {});
  ~ServerHarness();

  Reply Post(const std::string& path, const std::string& body);
  Reply Get(const std::string& path);
  /// A token and its seed from POST /runs/start.
  std::pair<std::string, uint32_t> StartRun();
  /// The body of a submission.
  static std::string Body(const std::string& token, const std::string& name, const std::string& replay,
                          const nlohmann::json& extra = nlohmann::json::object());

  platform::server::BoardStore& store() { return server_->service().store(); }
  int port() const { return server_->port(); }

  int64_t now = 1'800'000'000;  // the server's clock: a Friday, 08:00 UTC
  uint32_t nextSeed = 7;        // the seed the next token gets
  uint32_t seedStep = 0;        // added to nextSeed with each token

private:
  std::unique_ptr<platform::server::ScoreServer> server_;
  std::thread serving_;
};

/// A scratch folder per test, and the backend of a test parameterised by it.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
  ServerTest();
  ~ServerTest() override;
  std::filesystem::path dir_;
};

/// Empties the PostgreSQL test database at `url`.
void ClearPostgres(const std::string& url);

}  // namespace server_test
