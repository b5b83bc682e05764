#include "game/boards/OnlineRun.h"

#include "game/boards/BoardsPrefKeys.h"
#include "engine/base/Log.h"
#include "engine/kits/Kits.h"
#include "engine/kits/SystemDeviceServices.h"
#include "engine/prefs/PreferenceStore.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace Velkaro {
namespace {

struct OnlineState {
  std::optional<RunTicket> ticket;
  std::filesystem::path dataFolder;
  std::filesystem::path recording;
  std::unique_ptr<BoardsClient> client;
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
  state.dataFolder = dataFolder;
  std::string server = BoardsClient::ConfiguredServer();
  if (options.replay || server.empty()) return;
  state.client = std::make_unique<BoardsClient>(server, EarlyDevice(), dataFolder);
  if (!options.autoplay) {
    // The game window does not wait: the answers come with its frames.
    state.client->SendKept(SayKeptOutcomes);
    return;
  }
  bool sent = false;
  state.client->SendKept([&](std::vector<SubmitOutcome> outcomes) {
    SayKeptOutcomes(outcomes);
    sent = true;
  });
  WaitForAnswers([&] { return sent; }, kVerdictWaitSeconds);
  bool answered = false;
  state.client->AskForRun([&](std::optional<RunTicket> ticket) {
    state.ticket = std::move(ticket);
    answered = true;
  });
  WaitForAnswers([&] { return answered; }, kTicketWaitSeconds);
  if (!state.ticket) return;
  options.seed = state.ticket->seed;
  if (!options.record) options.record = dataFolder / "boards" / "run.replay";
  std::error_code ignored;
  std::filesystem::create_directories(options.record->parent_path(), ignored);
  state.recording = *options.record;
  platform::log::Info("boards: an online run on seed " + std::to_string(options.seed));
}

void FinishOnlineRun(const platform::app::Options& options) {
  OnlineState& state = State();
  if (!state.ticket || !options.autoplay) return;
  std::ifstream in(state.recording, std::ios::binary);
  std::ostringstream replay;
  replay << in.rdbuf();
  BoardRun run{state.ticket->token, platform::Prefs().GetString(std::string(kBoardNameKey), ""), replay.str()};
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
    outcome->message = "The boards did not answer in time. Your run is kept and sent later.";
  }
  std::cout << "boards: " << outcome->message << std::endl;
}

}  // namespace Velkaro
