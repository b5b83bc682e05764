/*
 * Hands out a random seed with a one-use token, judges the replay sent back for it and reads the
 * ranked boards. StartRun stores the token's hash beside its seed; SubmitRun passes the body to
 * Judge, which finds the token by that hash, has the verifier play the replay and stores the score
 * that play produced. A DatabaseUnavailable thrown by the store during these calls becomes a 503
 * answer.
 */
#include "BoardService.h"

#include "ReplayFacts.h"
#include "Secrets.h"
#include "Submission.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform::server {
namespace {

// The refusal text in ReadBoard spells out the 100, so the two change together.
constexpr int kDefaultLimit = 20, kLongestBoard = 100;
constexpr int64_t kDay = 86400;

// If the link cannot be read, `self` is empty and the result is the relative path "velkaro".
std::filesystem::path GameProgram(const ServerConfig& config) {
  if (!config.game.empty()) return config.game;
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path() / "velkaro";
}

// hardware_concurrency may return 0 when the count is unknown, so the default is held to at least
// one job.
VerifierSettings VerifierSettingsOf(const ServerConfig& config) {
  int processors = int(std::thread::hardware_concurrency());
  return {.program = GameProgram(config),
          .scratch = std::filesystem::path(config.dataDir) / "replays",
          .limits = config.limits,
          .jobs = config.jobs > 0 ? config.jobs : std::max(1, processors)};
}

// A database passed in wins over the configured PostgreSQL, and SQLite in the data folder is the
// fallback.
std::unique_ptr<Database> DefaultDatabase(const ServerConfig& config, std::unique_ptr<Database> given) {
  if (given) return given;
  if (!config.database.empty()) return OpenPostgres(config.database);
  return OpenSqlite((std::filesystem::path(config.dataDir) / "boards.sqlite").string());
}

nlohmann::json EntryJson(const BoardEntry& entry) {
  return {{"rank", entry.rank}, {"name", entry.name},           {"score", entry.score},
          {"car", entry.car},   {"date", IsoDate(entry.created)}, {"player_id", entry.playerId}};
}

// The whole text must be one decimal number: "", "12x" and a value too big for int all fail. `out`
// may already be overwritten on failure ("12x" leaves 12), so callers must not use it then.
bool ReadBounded(const std::string& text, int lowest, int highest, int& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= lowest && out <= highest;
}

}  // namespace

Answer Refusal(int status, const std::string& reason, const std::string& detail) {
  nlohmann::json body = {{"accepted", false}, {"reason", reason}};
  if (!detail.empty()) body["detail"] = detail;
  return {status, std::move(body)};
}

// gmtime_r gives UTC, which the literal Z promises, and fills a local struct, so threads do not
// share a buffer. 0 gives "1970-01-01T00:00:00Z".
std::string IsoDate(int64_t unixSeconds) {
  std::time_t time = std::time_t(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Members are built in the order the class declares them: `version_` asks `verifier_` for its
// value, so it must stay declared after it.
BoardService::BoardService(const ServerConfig& config, std::unique_ptr<Database> database)
    : config_(config),
      store_(DefaultDatabase(config, std::move(database))),
      verifier_(VerifierSettingsOf(config)),
      submissions_(config.perMinute),
      starts_(config.perMinute),
      version_(verifier_.GameVersion()) {
  if (version_.empty()) throw std::runtime_error(GameProgram(config).string() + ": the game's program does not run");
}

// A clock set in the config replaces the system's, for the rate limits, token expiry and board
// periods alike.
int64_t BoardService::Now() const {
  if (config_.now) return config_.now();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Answer BoardService::StartRun(const std::string& address) {
  if (!starts_.Allow(address, Now())) return Refusal(429, "rate_limited", "too many runs started this minute");
  std::string token = RandomSecret();
  uint32_t seed = config_.seeds ? config_.seeds() : RandomSeed();
  // Read once, so the stored expiry and the one in the answer are the same second.
  int64_t now = Now();
  try {
    store_.IssueToken(Sha256Hex(token), seed, now, now + config_.tokenSeconds);
  } catch (const DatabaseUnavailable&) {
    return Refusal(503, "unavailable");
  }
  return {200,
          {{"seed", seed}, {"token", token}, {"expires", IsoDate(now + config_.tokenSeconds)}, {"frames", config_.maxFrames},
           {"bytes", config_.maxBody}}};
}

Answer BoardService::SubmitRun(const std::string& address, const std::string& body) {
  if (!submissions_.Allow(address, Now())) return Refusal(429, "rate_limited", "too many submissions this minute");
  try {
    return Judge(body);
  } catch (const DatabaseUnavailable&) {
    return Refusal(503, "unavailable", "the boards cannot be reached; the run can be sent again");
  }
}

// The size limit comes before parsing, and the replay's stated facts are checked before the
// verifier plays it, so a mismatch found there costs no play.
Answer BoardService::Judge(const std::string& body) {
  if (body.size() > config_.maxBody) return Refusal(413, "too_large", "the body is over its limit");
  ParsedSubmission parsed = ParseSubmission(body);
  if (!parsed.submission) return Refusal(400, parsed.reason, parsed.detail);
  const Submission& s = *parsed.submission;
  std::string tokenHash = Sha256Hex(s.token);
  // Counted before the checks below, so a submission they refuse still uses up a try.
  std::optional<TokenState> token = store_.CountSubmission(tokenHash);
  if (!token) return Refusal(404, "unknown_token");
  if (token->used) return Refusal(409, "token_used");
  if (Now() >= token->expires) return Refusal(410, "token_expired");
  // `attempts` includes this submission: with a limit of 5, the fifth try passes and the sixth is
  // refused.
  if (token->attempts > config_.attemptsPerToken) return Refusal(429, "rate_limited", "too many tries with this token");

  ReplayFacts facts = ReadReplayFacts(s.replay);
  if (!facts.error.empty()) return Refusal(400, "malformed", "replay " + facts.error);
  if (facts.endFrame > config_.maxFrames) return Refusal(413, "too_large", "the replay has too many frames");
  if (facts.version != version_) return Refusal(400, "other_version", "the boards take runs of version " + version_);
  if (facts.seed != token->seed) return Refusal(400, "other_seed", "the replay plays another seed than its token's");

  Verdict verdict = verifier_.Play(s.replay);
  if (!verdict.played) return Refusal(verdict.reason == "too_costly" ? 413 : 400, verdict.reason);
  // The facts are what the replay states and the verdict is what playing it gave; both must agree
  // on the digest.
  if (verdict.digest != facts.digest) return Refusal(400, "diverged");
  // The reseed may come only at the run's start: one placed after it leaves the run on its old seed.
  if (verdict.seed != token->seed)
    return Refusal(400, "other_seed", "the replay's last run did not start on its token's seed");
  // A claimed score is optional and only compared; the stored score is the verdict's.
  if (s.claimedScore && *s.claimedScore != verdict.score)
    return Refusal(400, "forged_score", "the replay scores " + std::to_string(verdict.score));

  std::string playerKey = s.playerKey.empty() ? RandomSecret() : s.playerKey;
  RunRecord run{.tokenHash = tokenHash,
                .playerId = PlayerId(playerKey),
                .name = s.name,
                .score = verdict.score,
                .car = verdict.car,
                .created = Now(),
                .seed = verdict.seed,
                .frames = int64_t(facts.endFrame),
                .digest = facts.digest};
  // Two submissions can both pass the `used` check above while their replays play; this call lets
  // one of them store its run.
  if (!store_.StoreRun(run)) return Refusal(409, "token_used");
  nlohmann::json answer = {{"accepted", true},
                           {"score", run.score},
                           {"rank", store_.RankOf(run.score, run.playerId)},
                           {"player_id", run.playerId}};
  // Only a key made here is sent back; a player who sent one already has it.
  if (s.playerKey.empty()) answer["player"] = playerKey;
  return {200, std::move(answer)};
}

Answer BoardService::ReadBoard(const BoardRequest& request) {
  BoardQuery query;
  int64_t now = Now();
  // Midnight UTC. For the weekly board, day 10 (a Sunday) gives (10 + 3) % 7 = 6 days back, to
  // Monday, day 4.
  int64_t today = now - now % kDay;
  if (request.board == "daily") {
    query.since = today;
  } else if (request.board == "weekly") {
    // Weeks start on Monday; the first day of unix time was a Thursday.
    query.since = today - ((now / kDay + 3) % 7) * kDay;
  } else if (request.board != "all") {
    return Refusal(404, "malformed", "the boards are all, daily and weekly");
  }
  int limit = kDefaultLimit;
  // Without a car, `query.car` keeps its default of -1, which selects all cars.
  if (!request.car.empty() && !ReadBounded(request.car, 0, 999, query.car))
    return Refusal(400, "malformed", "`car` expects a car's number");
  if (!request.limit.empty() && !ReadBounded(request.limit, 1, kLongestBoard, limit))
    return Refusal(400, "malformed", "`limit` expects 1 to 100");
  try {
    nlohmann::json entries = nlohmann::json::array();
    for (const BoardEntry& entry : store_.Board(query, limit)) entries.push_back(EntryJson(entry));
    nlohmann::json body = {{"board", request.board}, {"entries", std::move(entries)}};
    if (!request.around.empty()) {
      std::optional<BoardEntry> own = store_.PlayerBest(query, request.around);
      // A player with no run in this period or car gets null; without `around` the key is absent.
      body["player"] = own ? EntryJson(*own) : nlohmann::json();
    }
    return {200, std::move(body)};
  } catch (const DatabaseUnavailable&) {
    return Refusal(503, "unavailable");
  }
}

}  // namespace platform::server
