#include "game/boards/OnlineRun.h"

#include "app/ReplayRun.h"
#include "game/boards/BoardsPrefKeys.h"
#include "game/flow/Autoplay.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/data/Texts.h"
#include "engine/kits/Kits.h"
#include "engine/kits/SystemDeviceServices.h"
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace Velkaro {
namespace {

struct OnlineState {
  std::optional<RunTicket> ticket;  // the run under way's; before the first run, the launch's
  bool launchTicket = false;        // `ticket` waits for the first run, on the seed the engine started with
  std::optional<RunTicket> nextTicket;
  bool askEachRun = false;  // a played launch with a server: every run asks for the next one's ticket
  bool asking = false;
  bool replaying = false;
  std::string offlineNote;
  int runNumber = 0;  // runs started: a verdict on an earlier run leaves the run under way alone
  int inFlight = 0;   // submissions waiting for their verdicts
  std::filesystem::path dataFolder;
  std::unique_ptr<BoardsClient> client;
  RunReplayCopier copier;
  std::optional<std::string> replay;          // once copied: what is sent
  bool sending = false;                       // the run under way waits for its verdict
  std::optional<SubmitOutcome> lastOutcome;   // the verdict on the run sent from the game-over screen
};

OnlineState& State() {
  static OnlineState state;
  return state;
}

// The kits are not installed yet before a run (their simulators take the run's seed), so the boards
// have device services of their own.
platform::kits::DeviceServices& EarlyDevice() {
  static platform::kits::SystemDeviceServices device;
  return device;
}

void SayKeptOutcomes(std::vector<SubmitOutcome> outcomes) {
  for (const SubmitOutcome& outcome : outcomes) {
    if (outcome.kind != SubmitOutcome::Kind::Kept) std::cout << "boards: an earlier run: " << outcome.message << "\n";
  }
}

std::optional<std::string> ReadRecording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program's recording, copied up to where a replay of it will end; it goes on for the next runs.
RunReplayCopier ProgramRecordingCopier() {
  return [](std::function<void(std::optional<std::string>)> onCopied) {
    platform::replay::ReplayRecorder* recorder = platform::app::RunRecorder();
    if (!recorder) {
      onCopied(std::nullopt);
      return;
    }
    recorder->CopyAtFrameEnd(WorldDigest, std::move(onCopied));
  };
}

void AskForNextTicket(OnlineState& state) {
  if (!state.askEachRun || state.nextTicket || state.asking || !state.client) return;
  state.asking = true;
  state.client->AskForRun([](std::optional<RunTicket> ticket) {
    OnlineState& state = State();
    state.asking = false;
    state.nextTicket = std::move(ticket);
  });
}

std::uintmax_t RecordedBytes(const platform::replay::ReplayRecorder& recorder) {
  std::error_code unknown;
  std::uintmax_t bytes = std::filesystem::file_size(recorder.file(), unknown);
  return unknown ? 0 : bytes;
}

// Whether a recording this long is too near what the server replays (or the device sends) to start an
// online run on it: the run itself gets a quarter of the limits.
bool PastLimits(const RunTicket& ticket, uint64_t frames, uint64_t bytes) {
  auto near = [](uint64_t used, uint64_t limit) { return limit > 0 && used >= limit / 4 * 3; };
  const uint64_t sendable = BoardsClient::LargestSubmission();
  const uint64_t maxBytes = ticket.maxBytes > 0 ? std::min<uint64_t>(ticket.maxBytes, sendable) : sendable;
  return near(frames, ticket.maxFrames) || near(bytes, maxBytes);
}

// The ticket of a run starting now that the launch's ticket is spent: in a replay, the one the recording's
// reseed names (its token stays with the player); else the one asked for meanwhile, its seed the random
// numbers' from this frame's end, while the recording is short enough for the server to replay.
std::optional<RunTicket> TicketOfStartingRun(OnlineState& state) {
  platform::Engine& engine = platform::Engine::Current();
  if (state.replaying) {
    if (!engine.pendingReseed()) return std::nullopt;
    return RunTicket{*engine.pendingReseed(), ""};
  }
  std::optional<RunTicket> ticket = std::exchange(state.nextTicket, std::nullopt);
  platform::replay::ReplayRecorder* recorder = platform::app::RunRecorder();
  if (!ticket || !recorder) return std::nullopt;
  if (PastLimits(*ticket, engine.clock().frame(), RecordedBytes(*recorder))) {
    state.askEachRun = false;
    state.offlineNote = platform::GetTexts().Get("submit.refusedLong");
    return std::nullopt;
  }
  engine.ReseedAtFrameEnd(ticket->seed);
  platform::log::Info("boards: an online run on seed " + std::to_string(ticket->seed));
  return ticket;
}

// The ticket the page fetched while it loaded, when the boards are the page's own; else one asked for
// now, where the program may wait (an answer after the wait finds the run started offline).
std::optional<RunTicket> TicketForRun(BoardsClient& client, const std::string& server) {
  if (server == platform::PageOrigin()) {
    if (std::optional<RunTicket> ticket = BoardsClient::ReadTicket(platform::PrefetchedRunTicket())) return ticket;
  }
  if (!platform::ThisPlatform().threads) return std::nullopt;
  auto answer = std::make_shared<std::optional<std::optional<RunTicket>>>();
  client.AskForRun([answer](std::optional<RunTicket> ticket) { *answer = std::move(ticket); });
  WaitForAnswers([answer] { return answer->has_value(); }, kTicketWaitSeconds);
  return answer->value_or(std::nullopt);
}

void Send(OnlineState& state, const std::string& name, std::function<void(SubmitOutcome)> onDone) {
  state.sending = true;
  ++state.inFlight;
  BoardRun run{state.ticket->token, name, *state.replay};
  Boards().Submit(std::move(run), [onDone = std::move(onDone), runNumber = state.runNumber](SubmitOutcome outcome) {
    OnlineState& state = State();
    --state.inFlight;
    state.lastOutcome = outcome;
    if (state.runNumber == runNumber) {
      state.sending = false;
      // Refused for its name, the run is still good under another one.
      if (outcome.kind != SubmitOutcome::Kind::Refused || outcome.reason != "bad_name") state.ticket.reset();
    }
    onDone(std::move(outcome));
  });
}

}  // namespace

BoardsClient& Boards() {
  OnlineState& state = State();
  if (!state.client) state.client = std::make_unique<BoardsClient>("", *platform::kits::Kits().device, state.dataFolder);
  return *state.client;
}

const std::filesystem::path& BoardsDataFolder() { return State().dataFolder; }

const std::optional<RunTicket>& OnlineTicket() { return State().ticket; }

void PrepareOnlineRun(platform::app::Options& options, const std::filesystem::path& dataFolder) {
  OnlineState& state = State();
  state = OnlineState{};
  state.dataFolder = dataFolder;
  const std::string onlineKey(kOnlineRunKey);
  if (options.replay) {
    // Played as it was recorded: an online run's game-over screen with SUBMIT SCORE, which sends nothing.
    state.replaying = true;
    state.client = std::make_unique<BoardsClient>("", EarlyDevice(), dataFolder);
    state.copier = [](auto /*never copied*/) {};
    if (platform::Prefs().GetInt(onlineKey, 0) == 1) {
      BeginOnlineRun({options.seed, ""}, std::move(state.client), state.copier);
    }
    return;
  }
  if (platform::Prefs().HasKey(onlineKey)) platform::Prefs().DeleteKey(onlineKey);
  std::string server = BoardsClient::ConfiguredServer();
  if (server.empty()) return;
  auto client = std::make_unique<BoardsClient>(server, EarlyDevice(), dataFolder);
  if (!options.autoplay) {
    // The game window does not wait for these: the answers come with its frames.
    client->SendKept(SayKeptOutcomes);
  } else {
    bool sent = false;
    client->SendKept([&](std::vector<SubmitOutcome> outcomes) {
      SayKeptOutcomes(outcomes);
      sent = true;
    });
    WaitForAnswers([&] { return sent; }, kVerdictWaitSeconds);
  }
  std::optional<RunTicket> ticket = TicketForRun(*client, server);
  state.client = std::move(client);
  // A played launch is recorded with a server set even when its first run is offline: a later run may
  // get a ticket.
  state.askEachRun = !options.autoplay;
  state.copier = ProgramRecordingCopier();
  if (!ticket && options.autoplay) return;
  if (!options.record) options.record = dataFolder / "boards" / "run.replay";
  std::error_code ignored;
  std::filesystem::create_directories(options.record->parent_path(), ignored);
  if (!ticket) return AskForNextTicket(state);
  options.seed = ticket->seed;
  platform::Prefs().SetInt(onlineKey, 1);
  BeginOnlineRun(std::move(*ticket), std::move(state.client), state.copier);
  platform::log::Info("boards: an online run on seed " + std::to_string(options.seed));
}

void BeginOnlineRun(RunTicket ticket, std::unique_ptr<BoardsClient> client, RunReplayCopier copier) {
  OnlineState& state = State();
  state.ticket = std::move(ticket);
  state.launchTicket = true;
  state.client = std::move(client);
  state.copier = std::move(copier);
  state.replay.reset();
  state.sending = false;
  state.lastOutcome.reset();
}

void OnRunStarting() {
  OnlineState& state = State();
  ++state.runNumber;
  state.offlineNote.clear();
  if (!std::exchange(state.launchTicket, false)) state.ticket = TicketOfStartingRun(state);
  state.replay.reset();
  state.sending = false;
  state.lastOutcome.reset();
  AskForNextTicket(state);
}

const std::string& OfflineRunNote() { return State().offlineNote; }

bool OnlineRunToSubmit() {
  const OnlineState& state = State();
  return state.ticket && !state.sending;
}

void SubmitOnlineRun(const std::string& name, std::function<void(SubmitOutcome)> onDone) {
  OnlineState& state = State();
  if (!OnlineRunToSubmit()) return;
  if (state.replay) {
    Send(state, name, std::move(onDone));
    return;
  }
  state.sending = true;
  state.copier([name, onDone = std::move(onDone)](std::optional<std::string> replay) {
    OnlineState& state = State();
    if (!replay) {
      state.sending = false;
      state.ticket.reset();
      SubmitOutcome lost;
      lost.kind = SubmitOutcome::Kind::Refused;
      lost.reason = "not_recorded";
      lost.message = platform::GetTexts().Get("submit.notRecorded");
      onDone(std::move(lost));
      return;
    }
    state.replay = std::move(replay);
    Send(state, name, std::move(onDone));
  });
}

void FinishOnlineRun(const platform::app::Options& options) {
  OnlineState& state = State();
  if (options.replay) return;  // it sent nothing
  if (!options.autoplay) {
    if (state.inFlight == 0) return;
    WaitForAnswers([&] { return state.inFlight == 0; }, kVerdictWaitSeconds);
    if (state.lastOutcome) std::cout << "boards: " << state.lastOutcome->message << std::endl;
    return;
  }
  if (!state.ticket) return;
  std::optional<std::string> replay = ReadRecording(*options.record);
  BoardRun run{state.ticket->token, platform::Prefs().GetString(std::string(kBoardNameKey), ""), replay.value_or("")};
  state.ticket.reset();
  if (!BoardsClient::NameProblem(run.name).empty()) {
    Boards().KeepForLater(run);
    std::cout << "boards: no board name (velkaro prefs set BoardName NAME); the run is kept and sent later\n";
    return;
  }
  std::optional<SubmitOutcome> outcome;
  Boards().Submit(std::move(run), [&](SubmitOutcome answer) { outcome = std::move(answer); });
  WaitForAnswers([&] { return outcome.has_value(); }, kVerdictWaitSeconds);
  if (!outcome) {
    outcome.emplace();
    outcome->message = platform::GetTexts().Get("submit.late");
  }
  std::cout << "boards: " << outcome->message << std::endl;
}

}  // namespace Velkaro
