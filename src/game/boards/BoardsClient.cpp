/*
 * Talks to the score server in JSON over HTTP and keeps finished runs on disk until the server has
 * ruled on them. AskForRun fetches a seed and a token for a run; Submit later writes the run to
 * the kept folder, posts it, and lets Judge decide whether the file goes. SendKept puts leftover
 * files through Submit again. Results come through callbacks, which run before the call returns
 * when the boards are off, so callers must be ready for both. The player's key and id are stored
 * from accepted answers and sent with later requests.
 */
#include "game/boards/BoardsClient.h"

#include "game/boards/BoardsPrefKeys.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Platform.h"
#include "engine/data/Texts.h"
#include "engine/kits/HttpDownloader.h"
#include "game/boards/BoardName.h"
#include "engine/prefs/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace Velkaro {
namespace {

using platform::kits::DownloadResult;
using Json = nlohmann::json;

// Counted in hex digits; the player's key has the same length as a run's token.
constexpr size_t kTokenLength = 64;
constexpr size_t kPlayerIdLength = 16;

// A line as the server wrote it; nothing when a field is missing or of the wrong kind.
std::optional<BoardEntry> ReadEntry(const Json& line) {
  if (!line.is_object() || !line.contains("rank") || !line["rank"].is_number_integer() || !line.contains("name") ||
      !line["name"].is_string() || !line.contains("score") || !line["score"].is_number_integer()) {
    return std::nullopt;
  }
  BoardEntry entry;
  entry.rank = line["rank"].get<int64_t>();
  entry.name = line["name"].get<std::string>();
  entry.score = line["score"].get<int64_t>();
  // Car and date are optional: a missing or mistyped one becomes 0 or empty, and the line still
  // counts.
  entry.car = line.contains("car") && line["car"].is_number_integer() ? line["car"].get<int>() : 0;
  entry.date = line.contains("date") && line["date"].is_string() ? line["date"].get<std::string>() : "";
  return entry;
}

// Tokens pass this test before they name a file in the kept folder, so they hold no dots or path
// separators.
bool IsHex(const std::string& text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// A body the server wrote, or an empty object for anything else (a proxy's page, a cut answer).
Json ReadAnswer(const DownloadResult& answer) {
  // The false turns exceptions off: a body that cannot be parsed gives a discarded value, which is
  // no object.
  Json body = Json::parse(answer.body, nullptr, false);
  return body.is_object() ? body : Json::object();
}

// A file that cannot be opened reads as empty text, which the callers treat as nothing stored.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Words(std::string_view key) { return platform::GetTexts().Get(key); }

// The refusals a player can do something about, or at least understand; the rest say the run cannot count.
std::string RefusalWords(const std::string& reason) {
  if (reason == "bad_name") return Words("submit.refusedName");
  if (reason == "other_version") return Words("submit.refusedVersion");
  if (reason == "token_used") return Words("submit.refusedUsed");
  if (reason == "token_expired") return Words("submit.refusedExpired");
  if (reason == "too_large" || reason == "too_costly") return Words("submit.refusedLong");
  return Words("submit.refused");
}

// Worth trying again later: no answer, the server busy or its store gone, too many runs at once.
bool IsForLater(const DownloadResult& answer) {
  return answer.httpStatus == 0 || answer.httpStatus == 429 || answer.httpStatus >= 500;
}

}  // namespace

BoardsClient::BoardsClient(std::string server, platform::kits::DeviceServices& device,
                           std::filesystem::path dataFolder)
    : server_(std::move(server)), device_(device), dataFolder_(std::move(dataFolder)) {}

std::string BoardsClient::ConfiguredServer() {
  const std::string key(kBoardsServerKey);
  // In the browser the page's own server keeps the boards, when it is one, unless the player named
  // another (or none).
  const std::string pageServer = platform::PageServerKeepsBoards() ? platform::PageOrigin() : std::string();
  // HasKey, not a test for empty text, decides: an empty address saved on purpose stays empty and
  // does not fall back to the page's server.
  std::string address = platform::Prefs().HasKey(key) ? platform::Prefs().GetString(key, "") : pageServer;
  while (!address.empty() && address.back() == '/') address.pop_back();
  // Slashes at the end are gone by now, because the paths added later, such as "/runs", bring
  // their own.
  return address;
}

std::string BoardsClient::NameProblem(const std::string& name) {
  switch (CheckBoardName(name)) {
    case BoardNameFault::None: return {};
    case BoardNameFault::Length: return Words("submit.nameLength");
    case BoardNameFault::Characters: return Words("submit.nameCharacters");
    case BoardNameFault::EdgeSpace: return Words("submit.nameEdgeSpace");
    case BoardNameFault::Word: return Words("submit.nameWord");
  }
  return Words("submit.nameWord");
}

void BoardsClient::AskForRun(std::function<void(std::optional<RunTicket>)> onDone) {
  if (!online()) {
    onDone(std::nullopt);
    return;
  }
  // The callback holds no `this`, so it does not need the client to be alive when the answer
  // comes.
  device_.Post(server_ + "/runs/start", "{}", [onDone = std::move(onDone)](const DownloadResult& answer) {
    std::optional<RunTicket> ticket = answer.ok ? ReadTicket(answer.body) : std::nullopt;
    if (!ticket) {
      platform::log::Warn("boards: no seed for an online run (" + (answer.ok ? "unreadable answer" : answer.error) +
                          "); this run is offline");
    }
    onDone(std::move(ticket));
  });
}

std::optional<RunTicket> BoardsClient::ReadTicket(std::string_view text) {
  Json body = Json::parse(text, nullptr, false);
  if (!body.is_object()) return std::nullopt;
  // A missing field reads as null and fails the type tests below. One arm is a temporary, so the
  // result is a copy that the reference keeps alive.
  const Json& seed = body.contains("seed") ? body["seed"] : Json();
  const Json& token = body.contains("token") ? body["token"] : Json();
  // The unsigned test turns away negatives and fractions, and the bound stands before the
  // narrowing: 4294967296 would otherwise become seed 0.
  if (!seed.is_number_unsigned() || seed.get<uint64_t>() > UINT32_MAX || !token.is_string() ||
      !IsHex(token.get<std::string>(), kTokenLength)) {
    return std::nullopt;
  }
  // A missing or unusable limit becomes 0 and does not spoil the ticket.
  auto limit = [&body](const char* key) {
    const Json& value = body.contains(key) ? body[key] : Json();
    return value.is_number_unsigned() ? value.get<uint64_t>() : uint64_t(0);
  };
  return RunTicket{seed.get<uint32_t>(), token.get<std::string>(), limit("frames"), limit("bytes")};
}

std::size_t BoardsClient::LargestSubmission() { return platform::kits::DownloadLimits{}.maxBytes; }

void BoardsClient::Submit(BoardRun run, std::function<void(SubmitOutcome)> onDone) {
  Keep(run);  // until a verdict comes: a crash or a closed tab in between loses nothing
  if (!online()) {
    // With no reason in it, an empty answer takes Judge's branch for later, so the file just
    // written stays for SendKept.
    DownloadResult none;
    none.error = "boards are off";
    onDone(Judge(run, none));
    return;
  }
  Json body = {{"token", run.token}, {"name", run.name}, {"replay", run.replay}};
  // A first run goes out without a key; the answer that accepts it may bring one.
  if (std::string key = PlayerKey(); !key.empty()) body["player"] = key;
  // `replace` swaps invalid UTF-8 for the replacement character, where the default would throw.
  std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > LargestSubmission()) {
    // It would never go: kept, it would be tried again at every start.
    Forget(run);
    SubmitOutcome tooLarge;
    tooLarge.kind = SubmitOutcome::Kind::Refused;
    tooLarge.reason = "too_large";
    tooLarge.message = RefusalWords(tooLarge.reason);
    onDone(std::move(tooLarge));
    return;
  }
  device_.Post(server_ + "/runs", std::move(text),
               [this, run = std::move(run), onDone = std::move(onDone)](const DownloadResult& answer) {
                 // Judge works on this client's folder, so the client must outlive the request.
                 onDone(Judge(run, answer));
               });
}

SubmitOutcome BoardsClient::Judge(const BoardRun& run, const DownloadResult& answer) const {
  SubmitOutcome outcome;
  Json body = ReadAnswer(answer);
  if (answer.ok && body.value("accepted", false)) {
    outcome.kind = SubmitOutcome::Kind::Accepted;
    outcome.score = body.value("score", int64_t(0));
    outcome.rank = body.value("rank", int64_t(0));
    outcome.message = platform::GetTexts().Format("submit.rank", {{"rank", platform::GetTexts().Integer(outcome.rank)},
                                                                  {"score", platform::GetTexts().Integer(outcome.score)}});
    std::string key = body.value("player", std::string());
    std::string id = body.value("player_id", std::string());
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder_ / "boards", ignored);
    // A readable key already on disk is not replaced, while the id below is written anew with each
    // accepted answer that carries a valid one.
    if (IsHex(key, kTokenLength) && PlayerKey().empty()) {
      std::ofstream(dataFolder_ / "boards" / "player.key", std::ios::binary | std::ios::trunc) << key;
    }
    if (IsHex(id, kPlayerIdLength)) {
      std::ofstream(dataFolder_ / "boards" / "player.id", std::ios::binary | std::ios::trunc) << id;
    }
    Forget(run);
  } else if (IsForLater(answer) || !body.contains("reason")) {
    outcome.message = Words("submit.kept");
    platform::log::Info("boards: run kept for later (" + answer.error + ")");
  } else {
    outcome.kind = SubmitOutcome::Kind::Refused;
    outcome.reason = body.value("reason", std::string());
    outcome.message = RefusalWords(outcome.reason);
    platform::log::Warn("boards: run refused: " + outcome.reason + " " + body.value("detail", std::string()));
    if (outcome.reason != "bad_name") Forget(run);  // a new name sends it again
  }
  return outcome;
}

void BoardsClient::SendKept(std::function<void(std::vector<SubmitOutcome>)> onDone) {
  std::vector<BoardRun> runs = Kept();
  if (runs.empty() || !online()) {
    onDone({});
    return;
  }
  const std::string name = platform::Prefs().GetString(std::string(kBoardNameKey), "");
  // Runs kept without a name take the one saved now. Those whose name still breaks the rule sit
  // out this round only; their files stay.
  std::erase_if(runs, [&](BoardRun& run) {
    if (run.name.empty()) run.name = name;
    return !NameProblem(run.name).empty();
  });
  if (runs.empty()) {
    onDone({});
    return;
  }
  // Shared by the callbacks, since this function can return before the answers arrive. Outcomes
  // are in order of arrival, not of the runs.
  auto outcomes = std::make_shared<std::vector<SubmitOutcome>>();
  // Set to the full count before the first Submit, which may call back at once: with three runs
  // and the first too large, it goes from 3 to 2 and `onDone` still waits for the others.
  auto left = std::make_shared<size_t>(runs.size());
  for (BoardRun& run : runs) {
    Submit(std::move(run), [outcomes, left, onDone](SubmitOutcome outcome) {
      outcomes->push_back(std::move(outcome));
      if (--*left == 0) onDone(std::move(*outcomes));
    });
  }
}

std::filesystem::path BoardsClient::KeptFolder() const { return dataFolder_ / "boards" / "kept"; }

void BoardsClient::Keep(const BoardRun& run) const {
  std::error_code error;
  std::filesystem::create_directories(KeptFolder(), error);
  // Named by the token, so sending a run again overwrites its file and leaves no duplicate.
  std::filesystem::path file = KeptFolder() / (run.token + ".json");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Json{{"token", run.token}, {"name", run.name}, {"replay", run.replay}}.dump(-1, ' ', false,
                                                                                    Json::error_handler_t::replace);
  // The flush pushes buffered bytes out before the test, which also catches a folder or file that
  // could not be made. Submit goes on either way.
  if (!out.flush()) platform::log::Warn("boards: " + file.string() + " cannot be written; the run may be lost");
}

void BoardsClient::Forget(const BoardRun& run) const {
  std::error_code ignored;
  std::filesystem::remove(KeptFolder() / (run.token + ".json"), ignored);
}

std::vector<BoardRun> BoardsClient::Kept() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With no folder yet, the error code is set and the loop has nothing to visit, so no exception
  // is thrown.
  for (const auto& entry : std::filesystem::directory_iterator(KeptFolder(), error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Oldest write first. Keep rewrites the file at each try, so this is the time of the last try,
  // not of the run itself.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    std::error_code e;
    return std::filesystem::last_write_time(a, e) < std::filesystem::last_write_time(b, e);
  });
  std::vector<BoardRun> runs;
  for (const std::filesystem::path& file : files) {
    Json kept = Json::parse(ReadFile(file), nullptr, false);
    BoardRun run;
    // The token must match the file's name because Forget rebuilds the name from it; a renamed
    // file would be sent but never removed.
    if (kept.is_object() && kept.value("token", "") == file.stem().string() && IsHex(file.stem().string(), kTokenLength)) {
      run = {kept.value("token", ""), kept.value("name", ""), kept.value("replay", "")};
    }
    if (run.token.empty() || run.replay.empty()) {
      platform::log::Warn("boards: " + file.string() + ": not a kept run (damaged?); left alone");
      continue;
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

void BoardsClient::ReadBoard(const BoardQuery& query, std::function<void(std::optional<BoardPage>)> onDone) {
  if (!online()) {
    onDone(std::nullopt);
    return;
  }
  std::string url = server_ + "/boards/" + query.period + "?limit=" + std::to_string(query.limit);
  // A negative car leaves the filter out; 0 is a car like any other.
  if (query.car >= 0) url += "&car=" + std::to_string(query.car);
  if (std::string id = PlayerId(); !id.empty()) url += "&around=" + id;
  device_.Download(url, [onDone = std::move(onDone)](const DownloadResult& answer) {
    Json body = ReadAnswer(answer);
    if (!answer.ok || !body.contains("entries") || !body["entries"].is_array()) {
      platform::log::Info("boards: no board (" + (answer.ok ? "unreadable answer" : answer.error) + ")");
      onDone(std::nullopt);
      return;
    }
    BoardPage page;
    for (const Json& line : body["entries"]) {
      // An unreadable line is skipped, and the rest of the page still shows.
      if (std::optional<BoardEntry> entry = ReadEntry(line)) page.entries.push_back(std::move(*entry));
    }
    if (body.contains("player")) page.player = ReadEntry(body["player"]);
    onDone(std::move(page));
  });
}

std::string BoardsClient::PlayerId() const {
  // With no data folder the path would be relative and read from the working directory.
  if (dataFolder_.empty()) return {};
  std::string id = ReadFile(dataFolder_ / "boards" / "player.id");
  return IsHex(id, kPlayerIdLength) ? id : std::string();
}

std::string BoardsClient::PlayerKey() const {
  if (dataFolder_.empty()) return {};
  std::string key = ReadFile(dataFolder_ / "boards" / "player.key");
  return IsHex(key, kTokenLength) ? key : std::string();
}

void WaitForAnswers(const std::function<bool()>& done, double seconds) {
  // Returns at once on a platform without threads, so `done` may still be false afterwards.
  if (!platform::ThisPlatform().threads) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // Runs queued work on the calling thread, so a `done` that waits for a queued callback can
    // turn true only through this call.
    platform::MainThread().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Picks up what was queued during the last sleep, even when time has run out.
  platform::MainThread().Drain();
}

}  // namespace Velkaro
