#pragma once
// An online run: when a board server is set, the program asks it for a seed before the engine is built
// (no frame waits for it), plays and records the run on that seed, and sends the run's replay: an
// autoplay when it ends, a run the player plays when the game-over screen's SUBMIT SCORE is pressed.
// Without an answer in time the run is offline, exactly as without a server. The runs kept from earlier
// are sent first (an autoplay waits for their verdicts; the window takes them with its frames). A replay
// being played (the server's own check of a run, among others) never speaks to a server.
//
// The recording of a played run starts with the program, so the run sent is the first game played
// after the launch; later runs of the same launch are offline.
#include "app/CommandLine.h"
#include "game/boards/BoardsClient.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Velkaro {

/// How long the program waits for the server before a run, and for its verdict after one, in seconds.
inline constexpr double kTicketWaitSeconds = 3;
inline constexpr double kVerdictWaitSeconds = 90;

/// Closes the recording of the run under way and hands over its text (nothing when it was not written),
/// at the end of a frame or at once.
using RunReplayCloser = std::function<void(std::function<void(std::optional<std::string>)>)>;

/// Before the engine is built: sends the runs kept from earlier; for an autoplay, waits for their
/// verdicts, then asks for a ticket and, with one, plays on its seed and records the run (into the data
/// folder unless --record names a file).
void PrepareOnlineRun(platform::app::Options& options, const std::filesystem::path& dataFolder);
/// Makes the run under way an online run on `ticket`, sent through `client`, its replay closed by
/// `closer` (PrepareOnlineRun's: the program's recording).
void BeginOnlineRun(RunTicket ticket, std::unique_ptr<BoardsClient> client, RunReplayCloser closer);
/// After the run and its recording ended: sends an online autoplay run under the stored board name, or
/// waits for the verdict on a run sent from the game-over screen, and prints what became of it
/// ("boards: ..."). A run without a board name is kept until one is set.
void FinishOnlineRun(const platform::app::Options& options);

/// Whether the run under way is online and not sent yet: the game-over screen offers SUBMIT SCORE.
bool OnlineRunToSubmit();
/// Closes the run's recording and sends it under `name`; `onDone` (on the main thread) hears the
/// outcome. A run the server refused for its name may be sent again under another.
void SubmitOnlineRun(const std::string& name, std::function<void(SubmitOutcome)> onDone);

/// The ticket of the run under way; nothing when it is offline.
const std::optional<RunTicket>& OnlineTicket();
/// The data folder of this run of the program; empty before PrepareOnlineRun.
const std::filesystem::path& BoardsDataFolder();
/// The client of this run of the program (boards off until PrepareOnlineRun found a server).
BoardsClient& Boards();

}  // namespace Velkaro
