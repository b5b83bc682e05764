// The score server under load: 50 clients on 127.0.0.1 each start and submit 20 runs, 1,000 real
// replays in all, every one played again by the server's child process. Then the store is checked:
// every accepted run stored exactly once, none lost, each player's line on the board their best.
// Prints the figures as `name: value` lines: verified runs per CPU second (the server's threads and
// its replays; the clients' own CPU is counted too, so the figure is a floor), the replay CPU per
// run, and the submissions' latencies. On SQLite in a scratch folder; on PostgreSQL as well when
// VELKARO_TEST_POSTGRES names a database (tests/server/with_postgres.sh starts one).
#include "server/ChildProcess.h"
#include "server/ScoreServer.h"
#include "server/Secrets.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace {

using namespace platform::server;
using Clock = std::chrono::steady_clock;

// The 1,000 runs share 25 recordings, so each seed is handed out 40 times when every start
// succeeds.
constexpr int kClients = 50, kRunsPerClient = 20, kSeeds = 25, kRunSeconds = 20;

struct Recording {
  std::string replay;
  int64_t score = 0;
};

// Plays one game in a child process and keeps its replay file together with the score it printed.
// The match refers into child.output, so the child result has to stay alive until the score is
// read. Without a score line the score is -1, and an unreadable file gives an empty replay.
Recording Record(uint32_t seed, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "data");
  std::filesystem::path file = dir / ("run" + std::to_string(seed) + ".txt");
  ChildResult child = RunChild({VELKARO_PROGRAM, "--headless", "--autoplay", "--seconds", std::to_string(kRunSeconds),
                                "--seed", std::to_string(seed), "--record", file.string(), "--data-dir",
                                (dir / "data").string()},
                               {}, dir.string(), ChildLimits{});
  std::smatch score;
  std::regex_search(child.output, score, std::regex("run: score=([0-9]+)"));
  std::ifstream in(file);
  return {std::string(std::istreambuf_iterator<char>(in), {}), score.empty() ? -1 : std::stoll(score[1])};
}

// User plus system time. For RUSAGE_CHILDREN the system counts only children that have ended and
// been waited for.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Works on a copy because it sorts, and expects at least one value. With 1,000 values, 0.5 picks
// index 500 and 0.99 picks index 990; the minimum keeps a fraction of 1 inside the array.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Runs the whole load against one store and prints its figures. The backend name is both the data
// folder's name and the prefix of the printed lines. True needs a consistent store and all 1,000
// runs accepted.
bool RunLoad(const std::string& backend, const std::string& database, const std::vector<Recording>& recordings,
             const std::filesystem::path& dir) {
  std::atomic<uint32_t> nextSeed = 0;
  ServerConfig config;
  config.dataDir = (dir / backend).string();
  config.database = database;
  config.game = VELKARO_PROGRAM;
  config.perMinute = 100000;
  // Cycles through 1 to 25: counter values 0, 24 and 25 give seeds 1, 25 and 1. The counter is
  // atomic because server threads may ask at the same time.
  config.seeds = [&] { return uint32_t(nextSeed++ % kSeeds + 1); };
  ScoreServer server(config);
  // Binding comes before the serving thread starts, so the port is settled before clients use it
  // and a failure can return with no thread to join.
  if (!server.Bind()) return false;
  std::thread serving([&] { server.Serve(); });

  // Guards the latencies, best scores, accepted tokens and refusal reasons that all client threads
  // write.
  std::mutex mutex;
  std::vector<double> latencies;
  std::map<std::string, int64_t> best;  // player key -> best accepted score
  std::set<std::string> acceptedTokens;
  std::atomic<int> refused = 0;
  std::map<std::string, int> reasons;  // of the refused submissions
  // The children's total already holds the recording games, so it is subtracted later.
  double selfBefore = CpuSeconds(RUSAGE_SELF), childrenBefore = CpuSeconds(RUSAGE_CHILDREN);
  auto started = Clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    // The client number is captured by value because the loop goes on changing it; the other
    // captures are locals that outlive the threads, which are joined below.
    clients.emplace_back([&, c] {
      httplib::Client http("127.0.0.1", server.port());
      http.set_read_timeout(120, 0);
      // One secret per client makes its 20 runs belong to a single player.
      std::string player = RandomSecret();
      for (int r = 0; r < kRunsPerClient; ++r) {
        auto start = http.Post("/runs/start", "{}", "application/json");
        if (!start || start->status != 200) {
          std::lock_guard lock(mutex);
          ++refused;
          ++reasons[start ? "start_" + std::to_string(start->status) : "start_" + httplib::to_string(start.error())];
          continue;
        }
        nlohmann::json seed = nlohmann::json::parse(start->body);
        // Seeds start at 1 and the recordings at index 0. The replay must be the one recorded with
        // the seed the server gave out.
        const Recording& run = recordings[seed["seed"].get<uint32_t>() - 1];
        std::string token = seed["token"];
        nlohmann::json body = {{"token", token}, {"name", "Client " + std::to_string(c)},
                               {"replay", run.replay}, {"player", player}, {"score", run.score}};
        // The time covers serialising the body and the submission, but not the earlier start
        // request.
        auto sent = Clock::now();
        auto answer = http.Post("/runs", body.dump(), "application/json");
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        // Locked only after the answer has arrived, so clients do not wait for each other's
        // requests.
        std::lock_guard lock(mutex);
        latencies.push_back(ms);
        if (!answer || answer->status != 200) {
          ++refused;
          ++reasons[answer ? nlohmann::json::parse(answer->body, nullptr, false).value("reason", "?")
                         : httplib::to_string(answer.error())];
          continue;
        }
        // Hashed to compare with the token hashes in the stored runs.
        acceptedTokens.insert(Sha256Hex(token));
        best[PlayerId(player)] = std::max(best[PlayerId(player)], run.score);
      }
    });
  }
  // After the joins the shared results can be read without the mutex.
  for (std::thread& client : clients) client.join();
  double wall = std::chrono::duration<double>(Clock::now() - started).count();
  double replayCpu = CpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
  double cpu = CpuSeconds(RUSAGE_SELF) - selfBefore + replayCpu;

  // The store against what the clients were told.
  std::vector<RunRecord> runs = server.service().store().AllRuns();
  std::set<std::string> stored;
  bool once = true;
  // The insert stands before the && so that every hash enters the set even after a duplicate;
  // otherwise the comparison below would also report runs as lost.
  for (const RunRecord& run : runs) once = stored.insert(run.tokenHash).second && once;
  bool consistent = once && stored == acceptedTokens;
  std::vector<BoardEntry> board = server.service().store().Board({}, 100);
  // The sizes are compared because the loop below walks only the board and would miss a player
  // absent from it.
  consistent = consistent && board.size() == best.size();
  for (const BoardEntry& entry : board) consistent = consistent && best[entry.playerId] == entry.score;
  // Serve has to return before the join can finish, and the thread must be joined before it is
  // destroyed.
  server.Stop();
  serving.join();

  size_t accepted = acceptedTokens.size();
  std::printf("%s.runs_submitted: %d\n", backend.c_str(), kClients * kRunsPerClient);
  std::printf("%s.runs_accepted: %zu\n", backend.c_str(), accepted);
  std::printf("%s.runs_refused: %d\n", backend.c_str(), refused.load());
  for (const auto& [reason, count] : reasons) std::printf("%s.refused_%s: %d\n", backend.c_str(), reason.c_str(), count);
  std::printf("%s.store_consistent: %d\n", backend.c_str(), consistent ? 1 : 0);
  std::printf("%s.verified_runs_per_cpu_second: %.1f\n", backend.c_str(), double(accepted) / cpu);
  std::printf("%s.verified_runs_per_second: %.1f\n", backend.c_str(), double(accepted) / wall);
  std::printf("%s.replay_cpu_ms_per_run: %.1f\n", backend.c_str(), 1000 * replayCpu / double(accepted));
  std::printf("%s.latency_ms_median: %.1f\n", backend.c_str(), Percentile(latencies, 0.5));
  std::printf("%s.latency_ms_p99: %.1f\n", backend.c_str(), Percentile(latencies, 0.99));
  return consistent && accepted == size_t(kClients * kRunsPerClient);
}

}  // namespace

int main() {
  // The process id keeps simultaneous benchmarks in separate folders.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velkaro-server-load-" + std::to_string(getpid()));
  std::vector<Recording> recordings;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) recordings.push_back(Record(seed, dir / "recordings"));
  std::printf("run_seconds: %d\nclients: %d\nprocessors: %u\n", kRunSeconds, kClients, std::thread::hardware_concurrency());
  bool good = RunLoad("sqlite", "", recordings, dir);
  if (const char* url = std::getenv("VELKARO_TEST_POSTGRES"); url && *url) {
    // Runs left from an earlier session would not match the tokens accepted in this one.
    OpenPostgres(url)->Exec("DROP TABLE IF EXISTS runs, tokens", {});
    // RunLoad stands first so that PostgreSQL is measured even when the SQLite load failed.
    good = RunLoad("postgresql", url, recordings, dir) && good;
  }
  std::filesystem::remove_all(dir);
  return good ? 0 : 1;
}
