// The game as the boards' client, against a real score server: the game program itself plays headless
// runs with the server's address set, and what the boards and the data folder show afterwards is checked.
#include "ServerHarness.h"
#include "server/ChildProcess.h"

#include <atomic>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

namespace server_test {
namespace {

using platform::server::ChildLimits;
using platform::server::ChildResult;
using platform::server::RunChild;

// A front for the real server that hands out its seeds but cannot take runs (503), as when the server's
// store is down or the network drops after the run began; it counts every request it gets.
class FlakyFront {
public:
  explicit FlakyFront(int realPort) : real_("127.0.0.1", realPort) {
    front_.Post("/runs/start", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      auto answer = real_.Post("/runs/start", "{}", "application/json");
      res.set_content(answer ? answer->body : "", "application/json");
      res.status = answer ? answer->status : 502;
    });
    front_.Post("/runs", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.status = 503;
      res.set_content(R"({"accepted": false, "reason": "unavailable"})", "application/json");
    });
    port_ = front_.bind_to_any_port("127.0.0.1");
    serving_ = std::thread([this] { front_.listen_after_bind(); });
  }
  ~FlakyFront() {
    front_.stop();
    serving_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::atomic<int> requests = 0;

private:
  httplib::Client real_;
  httplib::Server front_;
  int port_ = 0;
  std::thread serving_;
};

// Two runs in one launch: the first on the launch's ticket, the second on a ticket asked for while the
// first was played. The shop waits long before the second run, so that ticket has come by then however
// slowly the machine answers; a run whose ticket had not come would be offline (the seed check fails).
constexpr uint32_t kFirstSeed = 4242, kSecondSeed = 4243;
constexpr int64_t kShopWait = 60000;

std::string TwoRuns(int64_t firstGameOver, bool submitFirst) {
  std::string script = "10 click CanvasShop/Base/Select\n";
  if (submitFirst) script += std::to_string(firstGameOver + 60) + " click CanvasGameOver/Base/Submit\n";
  script += std::to_string(firstGameOver + 120) + " click CanvasGameOver/Base/Restart\n";
  script += std::to_string(firstGameOver + kShopWait) + " click CanvasShop/Base/Select\n";
  return script;
}

// `replay` with a reseed on its last frame: the world ends as recorded, on a seed no run started on.
std::string ReseededAtEnd(const std::string& replay, uint32_t seed) {
  const size_t endLine = replay.rfind('\n', replay.size() - 2) + 1;
  const std::string frame = replay.substr(endLine, replay.find(' ', endLine) - endLine);
  return replay.substr(0, endLine) + frame + " seed " + std::to_string(seed) + "\n" + replay.substr(endLine);
}

std::string SubmitSecond(int64_t secondGameOver, bool typeName) {
  std::string script = std::to_string(secondGameOver + 60) + " click CanvasGameOver/Base/Submit\n";
  if (typeName) script += "+5 type Pat_7\n+2 key Enter\n";
  return script;
}

class GameClientTest : public ServerTest {
protected:
  ChildResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), VELKARO_PROGRAM);
    args.insert(args.end(), {"--data-dir", (dir_ / "game").string()});
    return RunChild(args, {}, dir_.string(), ChildLimits{.memoryBytes = 0});
  }
  void SetPref(const std::string& key, const std::string& value) {
    ChildResult set = RunChild({VELKARO_PROGRAM, "prefs", "--data-dir", (dir_ / "game").string(), "set", key, value},
                               {}, dir_.string(), ChildLimits{.memoryBytes = 0});
    ASSERT_EQ(set.exitCode, 0) << set.output;
  }
  ChildResult Run() { return Game({"--headless", "--autoplay", "--seconds", "3"}); }

  static std::string Field(const std::string& output, const std::string& name) {
    std::smatch found;
    std::regex_search(output, found, std::regex("run: .*\\b" + name + "=([0-9]+)"));
    return found.empty() ? "" : found[1].str();
  }
  // The first frame after `after` whose dump shows the game-over screen; 0 when none does.
  int64_t GameOverFrame(const std::filesystem::path& dumpFile, int64_t after = 0) const {
    std::ifstream dump(dumpFile);
    for (std::string line; std::getline(dump, line);) {
      if (line.find("\"CanvasGameOver/Base/Restart\"") == std::string::npos) continue;
      int64_t frame = nlohmann::json::parse(line)["frame"].get<int64_t>();
      if (frame > after) return frame;
    }
    return 0;
  }
  // Plays `script` in the shipped gameplay scene for `frames` frames, dumping the screen every 100 frames
  // (a long session's dumps would outgrow a child's file limit at every 10).
  ChildResult Play(const std::string& script, int64_t frames, const std::string& dumpName) {
    std::ofstream(dir_ / (dumpName + ".txt")) << script;
    return Game({"--headless", "--scene", "GamePlay", "--input-script", (dir_ / (dumpName + ".txt")).string(),
                 "--frames", std::to_string(frames), "--dump-every", "100", (dir_ / (dumpName + ".jsonl")).string()});
  }
  std::string RecordedSession() const {
    std::ifstream recorded(dir_ / "game" / "boards" / "run.replay");
    return std::string((std::istreambuf_iterator<char>(recorded)), {});
  }
  // Where the first run of TwoRuns ends, from an offline rehearsal on its seed.
  int64_t RehearseFirst() {
    std::ofstream(dir_ / "first.txt") << "10 click CanvasShop/Base/Select\n";
    ChildResult offline = RunChild(
        {VELKARO_PROGRAM, "--headless", "--scene", "GamePlay", "--seed", std::to_string(kFirstSeed), "--input-script",
         (dir_ / "first.txt").string(), "--frames", "9000", "--dump-every", "10", (dir_ / "first.jsonl").string(),
         "--data-dir", (dir_ / "rehearsal").string()},
        {}, dir_.string(), ChildLimits{.memoryBytes = 0});
    EXPECT_EQ(offline.exitCode, 0) << offline.output;
    const int64_t first = GameOverFrame(dir_ / "first.jsonl");
    EXPECT_GT(first, 0) << "the first run's car never crashed";
    return first;
  }
  // Where both runs of TwoRuns end, the second from a rehearsal against `server` (which then hands out
  // the same seeds again).
  std::pair<int64_t, int64_t> Rehearse(ServerHarness& server, bool submitFirst) {
    const int64_t first = RehearseFirst();
    server.nextSeed = kFirstSeed;
    server.seedStep = 1;
    ChildResult both = Play(TwoRuns(first, submitFirst), first + kShopWait + 9000, "both");
    EXPECT_EQ(both.exitCode, 0) << both.output;
    EXPECT_EQ(Field(both.output, "seed"), std::to_string(kSecondSeed)) << both.output;
    const int64_t second = GameOverFrame(dir_ / "both.jsonl", first + kShopWait);
    EXPECT_GT(second, 0) << "the second run's car never crashed";
    server.nextSeed = kFirstSeed;
    std::filesystem::remove_all(dir_ / "game" / "boards" / "kept");
    return {first, second};
  }
  std::vector<std::filesystem::path> Kept() const {
    std::vector<std::filesystem::path> files;
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "game" / "boards" / "kept", none))
      files.push_back(entry.path());
    return files;
  }
};

TEST_P(GameClientTest, ARunWithTheAddressSetIsPlayedOnTheServersSeedAndStandsOnTheBoardWithItsScore) {
  ServerHarness server(GetParam(), dir_ / "server");
  server.nextSeed = 4242;
  SetPref("BoardsServer", "http://127.0.0.1:" + std::to_string(server.port()) + "/");
  SetPref("BoardName", "Ana K");

  ChildResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Field(run.output, "seed"), "4242") << run.output;
  EXPECT_NE(run.output.find("boards: Rank 1 on the boards with " + Field(run.output, "score") + "!"), std::string::npos)
      << run.output;

  Reply board = server.Get("/boards/all?limit=20");
  ASSERT_EQ(board.status, 200);
  ASSERT_EQ(board.body["entries"].size(), 1u) << board.body.dump();
  EXPECT_EQ(board.body["entries"][0]["name"], "Ana K");
  EXPECT_EQ(std::to_string(board.body["entries"][0]["score"].get<int64_t>()), Field(run.output, "score"));
  EXPECT_TRUE(Kept().empty());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game" / "boards" / "player.key")) << "the key the server gave is kept";
  std::ifstream idFile(dir_ / "game" / "boards" / "player.id");
  std::string id((std::istreambuf_iterator<char>(idFile)), {});
  Reply own = server.Get("/boards/all?around=" + id);
  ASSERT_TRUE(own.body["player"].is_object()) << "the kept id finds the player's own best: " << own.body.dump();
  EXPECT_EQ(own.body["player"]["name"], "Ana K");
}

TEST_P(GameClientTest, ARunTheServerCannotTakeIsKeptAndSentAtTheNextStart) {
  ServerHarness server(GetParam(), dir_ / "server");
  FlakyFront front(server.port());
  SetPref("BoardsServer", front.Url());
  SetPref("BoardName", "Bo_2");

  ChildResult first = Run();
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("boards: The boards cannot be reached. Your run is kept and sent later."),
            std::string::npos) << first.output;
  ASSERT_EQ(Kept().size(), 1u);
  EXPECT_EQ(server.Get("/boards/all").body["entries"].size(), 0u);

  SetPref("BoardsServer", "http://127.0.0.1:" + std::to_string(server.port()));
  ChildResult second = Run();
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("boards: an earlier run: Rank 1 on the boards with " + Field(first.output, "score")),
            std::string::npos) << second.output;
  Reply board = server.Get("/boards/all");
  ASSERT_EQ(board.body["entries"].size(), 1u) << "one player's best: " << board.body.dump();
  EXPECT_EQ(board.body["entries"][0]["name"], "Bo_2");
  EXPECT_TRUE(Kept().empty());
}

TEST_P(GameClientTest, WithoutAnAddressOrInAReplayTheGameSendsNothing) {
  ServerHarness server(GetParam(), dir_ / "server");
  FlakyFront front(server.port());
  ChildResult offline = Game({"--headless", "--autoplay", "--seconds", "3", "--seed", "7"});
  ASSERT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_EQ(Field(offline.output, "seed"), "7");
  EXPECT_EQ(offline.output.find("boards:"), std::string::npos) << offline.output;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "game" / "boards"));

  // An online run's recording carries the address in its preferences; playing it (as the server does)
  // must not ask that server for anything.
  SetPref("BoardsServer", front.Url());
  SetPref("BoardName", "Cy.");
  ASSERT_EQ(Run().exitCode, 0);
  const int asked = front.requests;
  ChildResult replayed = RunChild({VELKARO_PROGRAM, "--replay", (dir_ / "game" / "boards" / "run.replay").string(),
                                   "--data-dir", (dir_ / "replay").string()},
                                  {}, dir_.string(), ChildLimits{.memoryBytes = 0});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("run: "), std::string::npos);
  EXPECT_EQ(front.requests, asked);
}

// A run the player plays on the game's own screens (an input script's taps and typing): its game-over
// screen's SUBMIT SCORE asks for the name and sends the run, which the server replays to its true score.
TEST_P(GameClientTest, APlayedRunIsSentFromTheGameOverScreenWithItsTrueScoreAndAForgedCopyIsRefused) {
  ServerHarness server(GetParam(), dir_ / "server");
  const uint32_t seed = 4242;
  const std::string play = "10 click CanvasShop/Base/Select\n";
  // Where a run on that seed ends, from an offline rehearsal of the same play.
  std::ofstream(dir_ / "play.txt") << play;
  ChildResult rehearsal =
      RunChild({VELKARO_PROGRAM, "--headless", "--scene", "GamePlay", "--seed", std::to_string(seed), "--input-script",
                (dir_ / "play.txt").string(), "--frames", "9000", "--dump-every", "10", (dir_ / "dump.jsonl").string(),
                "--data-dir", (dir_ / "rehearsal").string()},
               {}, dir_.string(), ChildLimits{.memoryBytes = 0});
  ASSERT_EQ(rehearsal.exitCode, 0) << rehearsal.output;
  int64_t gameOverFrame = 0;
  std::ifstream dump(dir_ / "dump.jsonl");
  for (std::string line; !gameOverFrame && std::getline(dump, line);) {
    if (line.find("\"CanvasGameOver/Base/Restart\"") != std::string::npos)
      gameOverFrame = nlohmann::json::parse(line)["frame"].get<int64_t>();
  }
  ASSERT_GT(gameOverFrame, 0) << "the rehearsal's car never crashed";

  server.nextSeed = seed;
  SetPref("BoardsServer", "http://127.0.0.1:" + std::to_string(server.port()));
  std::ofstream(dir_ / "online.txt") << play << gameOverFrame + 60 << " click CanvasGameOver/Base/Submit\n"
                                     << "+5 type Pat_7\n+2 key Enter\n";
  ChildResult run = Game({"--headless", "--scene", "GamePlay", "--input-script", (dir_ / "online.txt").string(),
                          "--frames", std::to_string(gameOverFrame + 200)});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Field(run.output, "seed"), std::to_string(seed));
  const std::string score = Field(run.output, "score");
  EXPECT_NE(run.output.find("boards: Rank 1 on the boards with " + score + "!"), std::string::npos) << run.output;
  Reply board = server.Get("/boards/all?limit=20");
  ASSERT_EQ(board.body["entries"].size(), 1u) << board.body.dump();
  EXPECT_EQ(board.body["entries"][0]["name"], "Pat_7");
  EXPECT_EQ(std::to_string(board.body["entries"][0]["score"].get<int64_t>()), score);

  std::ifstream recorded(dir_ / "game" / "boards" / "run.replay");
  const std::string replay((std::istreambuf_iterator<char>(recorded)), {});
  server.nextSeed = seed;
  Reply forged = server.Post("/runs", ServerHarness::Body(server.StartRun().first, "Pat_8", replay,
                                                          {{"score", std::stoll(score) + 500}}));
  EXPECT_EQ(forged.status, 400);
  EXPECT_EQ(forged.body["reason"], "forged_score");
  EXPECT_EQ(server.Get("/boards/all?limit=20").body["entries"].size(), 1u) << "nothing more stored";
}


TEST_P(GameClientTest, TheSecondRunOfALaunchIsSentWithItsTrueScoreAndTheRecordingOfBothIsRefusedForTheFirst) {
  ServerHarness server(GetParam(), dir_ / "server");
  SetPref("BoardsServer", "http://127.0.0.1:" + std::to_string(server.port()));
  auto [first, second] = Rehearse(server, false);
  ASSERT_GT(second, 0);

  ChildResult run = Play(TwoRuns(first, false) + SubmitSecond(second, true), second + 200, "online");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Field(run.output, "seed"), std::to_string(kSecondSeed)) << "the run line is the second run's";
  const std::string score = Field(run.output, "score");
  EXPECT_NE(run.output.find("boards: Rank 1 on the boards with " + score + "!"), std::string::npos) << run.output;
  Reply board = server.Get("/boards/all?limit=20");
  ASSERT_EQ(board.body["entries"].size(), 1u) << board.body.dump();
  EXPECT_EQ(std::to_string(board.body["entries"][0]["score"].get<int64_t>()), score);

  // Refused, each with nothing stored: the launch's recording under the first run's seed (its last run
  // is the second), a second run claiming more, and one reseeded with the token's seed on its last frame.
  const std::string session = RecordedSession();
  struct Case {
    const char* what;
    uint32_t tokenSeed;
    std::string replay;
    nlohmann::json extra;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"the first run's seed", kFirstSeed, session, nlohmann::json::object(), "other_seed"},
      {"a forged score", kSecondSeed, session, {{"score", std::stoll(score) + 500}}, "forged_score"},
      {"a reseed after the run's start", 99, ReseededAtEnd(session, 99), nlohmann::json::object(), "other_seed"},
  };
  for (const Case& c : cases) {
    server.nextSeed = c.tokenSeed;
    Reply refused = server.Post("/runs", ServerHarness::Body(server.StartRun().first, "Pat_8", c.replay, c.extra));
    EXPECT_EQ(refused.status, 400) << c.what;
    EXPECT_EQ(refused.body["reason"], c.reason) << c.what << ": " << refused.body.dump();
  }
  EXPECT_EQ(server.Get("/boards/all?limit=20").body["entries"].size(), 1u) << "nothing more stored";
}

// Both runs of a launch sent while the server cannot take them: each is kept with its own copy of the
// recording (the first's ends at its own game-over screen), and both land at the next start.
TEST_P(GameClientTest, RunsOfALaunchTheServerCannotTakeAreKeptAndBothLandAtTheNextStart) {
  ServerHarness server(GetParam(), dir_ / "server");
  FlakyFront front(server.port());
  SetPref("BoardsServer", front.Url());
  SetPref("BoardName", "Bo_2");
  auto [first, second] = Rehearse(server, true);
  ASSERT_GT(second, 0);

  ChildResult run = Play(TwoRuns(first, true) + SubmitSecond(second, false), second + 200, "kept");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(Kept().size(), 2u) << run.output;
  const std::string secondScore = Field(run.output, "score");

  SetPref("BoardsServer", "http://127.0.0.1:" + std::to_string(server.port()));
  ChildResult next = Run();
  ASSERT_EQ(next.exitCode, 0) << next.output;
  std::vector<std::string> landed;
  const std::regex earlier("boards: an earlier run: Rank [0-9]+ on the boards with ([0-9]+)");
  for (auto at = std::sregex_iterator(next.output.begin(), next.output.end(), earlier); at != std::sregex_iterator(); ++at)
    landed.push_back((*at)[1].str());
  ASSERT_EQ(landed.size(), 2u) << next.output;
  EXPECT_NE(std::find(landed.begin(), landed.end(), secondScore), landed.end()) << next.output;
  EXPECT_TRUE(Kept().empty());
}

// A launch whose recording is near the frames the server replays plays its next run offline (the ticket
// says the limit), and the game-over screen says why instead of offering SUBMIT SCORE.
TEST_P(GameClientTest, ARunStartedNearTheServersReplayLimitIsOfflineAndSaysWhy) {
  ServerHarness server(GetParam(), dir_ / "server", [](platform::server::ServerConfig& config) {
    config.maxFrames = kShopWait;  // the second run starts past three quarters of it
  });
  SetPref("BoardsServer", "http://127.0.0.1:" + std::to_string(server.port()));
  server.nextSeed = kFirstSeed;
  server.seedStep = 1;
  const int64_t first = RehearseFirst();

  ChildResult run = Play(TwoRuns(first, false), first + kShopWait + 9000, "long");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Field(run.output, "seed"), std::to_string(kFirstSeed)) << "no reseed: the launch's numbers go on";
  std::ifstream dump(dir_ / "long.jsonl");
  std::string last, line;
  while (std::getline(dump, line)) last = line;
  EXPECT_NE(last.find("This launch has played too long for the boards to check."), std::string::npos) << last;
  EXPECT_EQ(last.find("\"CanvasGameOver/Base/Submit\""), std::string::npos) << "no SUBMIT SCORE";
}

INSTANTIATE_TEST_SUITE_P(Backends, GameClientTest, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
