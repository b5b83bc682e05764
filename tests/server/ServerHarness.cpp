/*
 * Runs a score server inside the test program and prepares what tests send to it. Recorded plays
 * the game headless and keeps the replay in memory. ServerHarness fills in a configuration, binds,
 * then serves on its own thread until the destructor stops and joins it. Post and Get reach it
 * over real HTTP and turn the answer into a Reply. The server's clock and seeds read the harness's
 * public fields, so a test can steer them between requests.
 */
#include "ServerHarness.h"

#include "server/ChildProcess.h"

#include <unistd.h>

#include <map>
#include <mutex>
#include <regex>
#include <utility>

namespace server_test {

using namespace platform::server;

std::vector<std::string> Backends() {
  std::vector<std::string> backends = {"sqlite"};
  if (const char* url = std::getenv("VELKARO_TEST_POSTGRES"); url && *url) backends.push_back("postgresql");
  return backends;
}

// The lock is held for the whole recording, so a second caller waits instead of recording again.
// It also keeps two lengths of one seed apart, as the folder's name leaves out the seconds. The
// reference stays valid because a map does not move its entries.
const Recording& Recorded(uint32_t seed, int seconds) {
  static std::mutex mutex;
  static std::map<std::pair<uint32_t, int>, Recording> recordings;
  std::lock_guard lock(mutex);
  auto found = recordings.find({seed, seconds});
  if (found != recordings.end()) return found->second;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("velkaro-record-" + std::to_string(getpid()) + "-" + std::to_string(seed));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::path file = dir / "run.txt";
  ChildResult child = RunChild({VELKARO_PROGRAM, "--headless", "--autoplay", "--seconds", std::to_string(seconds),
                                "--seed", std::to_string(seed), "--record", file.string(), "--data-dir",
                                (dir / "data").string()},
                               {}, dir.string(), ChildLimits{.memoryBytes = 0});
  EXPECT_EQ(child.exitCode, 0) << child.output;
  std::smatch score;
  std::regex_search(child.output, score, std::regex("run: score=([0-9]+)"));
  Recording recording;
  std::ifstream in(file);
  recording.replay.assign(std::istreambuf_iterator<char>(in), {});
  // Without a score line the score is -1, which a check for a positive score catches.
  recording.score = score.empty() ? -1 : std::stoll(score[1]);
  std::filesystem::remove_all(dir);
  return recordings[{seed, seconds}] = recording;
}

void ClearPostgres(const std::string& url) {
  OpenPostgres(url)->Exec("DROP TABLE IF EXISTS runs, tokens", {});
}

ServerHarness::ServerHarness(const std::string& backend, const std::filesystem::path& dataDir,
                             const std::function<void(ServerConfig&)>& adjust) {
  ServerConfig config;
  config.dataDir = dataDir.string();
  config.game = VELKARO_PROGRAM;
  config.jobs = 4;
  config.perMinute = 1000;
  config.now = [this] { return now; };
  // Returns the current seed, then steps it: from 7 with a step of 1, tokens get 7, 8, 9.
  config.seeds = [this] { return std::exchange(nextSeed, nextSeed + seedStep); };
  // The sanitizers reserve more address space than any limit a replay should have.
  config.limits.memoryBytes = 0;
  if (backend == "postgresql") {
    config.database = std::getenv("VELKARO_TEST_POSTGRES");
    ClearPostgres(config.database);
  }
  if (adjust) adjust(config);
  server_ = std::make_unique<ScoreServer>(config);
  // Binding before the thread starts lets a failure throw here, while there is no running thread
  // to destroy.
  if (!server_->Bind()) throw std::runtime_error("the test server cannot bind");
  serving_ = std::thread([this] { server_->Serve(); });
}

ServerHarness::~ServerHarness() {
  // Serve has to return before the join can, and the thread must be joined before its destructor
  // runs.
  server_->Stop();
  serving_.join();
}

namespace {

Reply ReplyOf(const httplib::Result& result) {
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  // With exceptions off, a body that is not JSON becomes a discarded value instead of throwing.
  reply.body = nlohmann::json::parse(result->body, nullptr, false);
  return reply;
}

}  // namespace

Reply ServerHarness::Post(const std::string& path, const std::string& body) {
  httplib::Client client("127.0.0.1", port());
  client.set_read_timeout(60, 0);
  return ReplyOf(client.Post(path, body, "application/json"));
}

Reply ServerHarness::Get(const std::string& path) {
  httplib::Client client("127.0.0.1", port());
  return ReplyOf(client.Get(path));
}

std::pair<std::string, uint32_t> ServerHarness::StartRun() {
  Reply reply = Post("/runs/start", "{}");
  EXPECT_EQ(reply.status, 200);
  return {reply.body.value("token", ""), reply.body.value("seed", 0u)};
}

std::string ServerHarness::Body(const std::string& token, const std::string& name, const std::string& replay,
                                const nlohmann::json& extra) {
  nlohmann::json body = {{"token", token}, {"name", name}, {"replay", replay}};
  // An `extra` of {} arrives as null and is skipped; a key already present is overwritten.
  if (extra.is_object()) body.update(extra);
  return body.dump();
}

ServerTest::ServerTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // A parameterised test's name holds a slash, which would otherwise nest the folder.
  std::string name = std::regex_replace(std::string(info->name()), std::regex("[^A-Za-z0-9]"), "-");
  dir_ = std::filesystem::temp_directory_path() / ("velkaro-server-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

ServerTest::~ServerTest() { std::filesystem::remove_all(dir_); }

}  // namespace server_test
