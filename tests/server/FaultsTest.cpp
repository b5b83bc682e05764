// The server killed in the middle of a stream of submissions loses no run it acknowledged and leaves
// the store whole; the database going away gives clean 503 answers, and the server recovers with it.
#include "ServerHarness.h"
#include "server/Secrets.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>

// Two kinds of failure are staged. Faults runs the server as a separate process, kills it while
// four clients submit runs, then compares the store with the acknowledgements and resends
// everything to a second process on the same store. DatabaseOutage keeps its server up and stops
// the database beneath it, checking that a token issued before the outage can still be spent after
// it.
extern char** environ;

namespace server_test {
namespace {

using namespace platform::server;

// Binding to port 0 lets the kernel choose a port, which getsockname reads back. The socket is
// closed so that the server can bind that number itself.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// The real server program on `port`, until killed.
class ServerProcess {
public:
  ServerProcess(const std::filesystem::path& dataDir, const std::string& database, int port) : port_(port) {
    std::vector<std::string> args = {VELKARO_SERVER, "--data-dir", dataDir.string(), "--listen",
                                     "127.0.0.1:" + std::to_string(port), "--jobs", "4", "--per-minute", "1000"};
    if (!database.empty()) args.insert(args.end(), {"--database", database});
    // The sanitizers reserve more address space than any cap a replay should have.
    if (VELKARO_SANITIZED) args.insert(args.end(), {"--replay-memory", "0"});
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Returns once the server answers at all, whatever the status. After 200 tries, some four
    // seconds of waiting, it gives up without a failure, and the caller's first request shows it.
    for (int i = 0; i < 200 && !Client().Get("/boards/all"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~ServerProcess() { Kill(); }
  // SIGKILL cannot be caught, so the server gets no chance to finish or flush anything. Waiting
  // for the process means it is gone before the store is opened or the port reused. Clearing pid_
  // makes a second call, such as the destructor's, do nothing.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  // A new client for each call, so the submitting threads share no connection.
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30, 0);
    return client;
  }

private:
  int port_;
  pid_t pid_ = 0;
};

class Faults : public ServerTest {
protected:
  // Empty stands for SQLite. For PostgreSQL this also clears the database, so call it once, before
  // the first server starts: a later call would wipe the runs under test. VELKARO_TEST_POSTGRES
  // must be set then.
  std::string Database() const {
    if (GetParam() != "postgresql") return {};
    std::string url = std::getenv("VELKARO_TEST_POSTGRES");
    ClearPostgres(url);
    return url;
  }
  // Opens the store directly, beside or after the server process, so the checks do not rely on the
  // server's own answers.
  std::unique_ptr<BoardStore> Store(const std::string& database) const {
    return std::make_unique<BoardStore>(database.empty() ? OpenSqlite((dir_ / "boards.sqlite").string())
                                                         : OpenPostgres(database));
  }
};

TEST_P(Faults, AKilledServerLosesNoAcknowledgedRun) {
  const std::string database = Database();
  const int port = FreePort();
  auto server = std::make_unique<ServerProcess>(dir_, database, port);
  struct Run {
    std::string token, body;
  };
  // Tokens and recordings are made ready before the stream starts, and the bodies are kept so that
  // the very same submissions can be sent again after the kill.
  std::vector<Run> runs;
  for (int i = 0; i < 16; ++i) {
    auto reply = server->Client().Post("/runs/start", "{}", "application/json");
    ASSERT_TRUE(reply && reply->status == 200);
    nlohmann::json start = nlohmann::json::parse(reply->body);
    std::string token = start["token"];
    runs.push_back({token, ServerHarness::Body(token, "Runner", Recorded(start["seed"].get<uint32_t>(), 2).replay)});
  }
  // Four clients stream the runs; the server is killed once five are acknowledged.
  std::mutex mutex;
  std::set<std::string> acknowledged;
  std::atomic<size_t> next = 0;
  auto client = [&] {
    // The atomic counter hands each run to one client. A failed submission is not retried, so
    // after the kill the remaining runs fail and the loops end.
    for (size_t i; (i = next++) < runs.size();) {
      auto reply = server->Client().Post("/runs", runs[i].body, "application/json");
      if (!reply || reply->status != 200) continue;
      std::lock_guard lock(mutex);
      acknowledged.insert(runs[i].token);
    }
  };
  std::vector<std::future<void>> clients;
  for (int c = 0; c < 4; ++c) clients.push_back(std::async(std::launch::async, client));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
    // The lock is released at the end of the loop's body, before the sleep, so the clients can
    // record their runs meanwhile.
    std::lock_guard lock(mutex);
    if (acknowledged.size() >= 5 || std::chrono::steady_clock::now() > deadline) break;
  }
  server->Kill();
  // The clients must be done before the set is read without the lock, and before server is pointed
  // at a new process, since they still use it.
  for (auto& c : clients) c.get();
  ASSERT_GE(acknowledged.size(), 5u);
  ASSERT_LT(acknowledged.size(), runs.size()) << "the kill came after the stream";

  // Every acknowledged run is there, once, with its token spent.
  std::set<std::string> stored;
  // The store may hold more than was acknowledged: a run can be saved just before the kill cuts
  // off its reply. It keeps only the token's hash, so tokens are hashed before the lookup.
  for (const RunRecord& run : Store(database)->AllRuns()) EXPECT_TRUE(stored.insert(run.tokenHash).second);
  for (const std::string& token : acknowledged) EXPECT_TRUE(stored.count(Sha256Hex(token))) << token;

  // Started again on the same store, the server takes the rest: each run is stored now or was before.
  server = std::make_unique<ServerProcess>(dir_, database, port);
  for (const Run& run : runs) {
    auto reply = server->Client().Post("/runs", run.body, "application/json");
    ASSERT_TRUE(reply);
    nlohmann::json body = nlohmann::json::parse(reply->body);
    EXPECT_TRUE(reply->status == 200 || body["reason"] == "token_used") << reply->body;
    // A token refused as used must belong to a run already stored; one spent without its run would
    // mean a lost run.
    EXPECT_TRUE(reply->status == 200 || stored.count(Sha256Hex(run.token)));
  }
  EXPECT_EQ(Store(database)->AllRuns().size(), runs.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, Faults, ::testing::ValuesIn(Backends()), BackendName);

class DatabaseOutage : public ServerTest {};

// Runs the script named by VELKARO_TEST_PGCTL, which must be set. A failed assertion here leaves
// only this helper, and the calling test goes on.
void Cluster(const char* command) {
  ChildResult result = RunChild({"/bin/bash", std::getenv("VELKARO_TEST_PGCTL"), command}, {"PATH=/usr/bin:/bin"},
                                "/", ChildLimits{.memoryBytes = 0});
  ASSERT_EQ(result.exitCode, 0) << command << ": " << result.output;
}

TEST_P(DatabaseOutage, AnswersUnavailableAndRecovers) {
  ServerHarness server(GetParam(), dir_);
  const Recording& honest = Recorded(7);
  auto [before, seed] = server.StartRun();
  Cluster("stop");
  // All three requests are sent while the list is built, before the first reply is checked.
  for (Reply reply : {server.Post("/runs/start", "{}"), server.Get("/boards/all"),
                      server.Post("/runs", ServerHarness::Body(before, "Ace", honest.replay))}) {
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body["reason"], "unavailable");
  }
  Cluster("start");
  // The same token and body that just got a 503 must now be taken, so the failed attempt may not
  // have spent the token.
  Reply late = server.Post("/runs", ServerHarness::Body(before, "Ace", honest.replay));
  EXPECT_EQ(late.status, 200) << late.body.dump();
  auto [after, seedToo] = server.StartRun();
  EXPECT_EQ(server.Post("/runs", ServerHarness::Body(after, "Ace", honest.replay)).status, 200);
  EXPECT_EQ(server.Get("/boards/all").body["entries"].size(), 2u);  // two players: neither sent a key
  EXPECT_EQ(server.store().AllRuns().size(), 2u);
}

// Only PostgreSQL can go away under a running server; SQLite is a file of its own.
std::vector<std::string> ServedDatabases() {
  std::vector<std::string> backends = Backends();
  std::erase(backends, "sqlite");
  return backends;
}
// With SQLite alone the list is empty, and GoogleTest would otherwise report a suite without
// instances as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DatabaseOutage);
INSTANTIATE_TEST_SUITE_P(Backends, DatabaseOutage, ::testing::ValuesIn(ServedDatabases()), BackendName);

}  // namespace
}  // namespace server_test
