#pragma once
// An online run: when a board server is set, the program asks it for a seed before the engine is built
// (no frame waits for it), plays and records the launch on that seed, and sends the run's replay: an
// autoplay when it ends, a run the player plays when the game-over screen's SUBMIT SCORE is pressed.
// Without an answer in time the first run is offline, exactly as without a server. The runs kept from
// earlier are sent first (an autoplay waits for their verdicts; the window takes them with its frames). A
// replay being played (the server's own check of a run, among others) never speaks to a server.
//
// The recording covers the whole launch, and every run the player starts asks for the next run's ticket
// meanwhile. A run that starts with a ticket in hand reseeds the random numbers with its seed at the end
// of its first frame (a reseed the recording keeps), so SUBMIT SCORE sends the recording from the launch
// to this run's game-over screen, and the server checks that its last run started on the ticket's seed.
// A run that starts without one is offline; a ticket not sent by the next run's start is dropped.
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

/// Hands over the recording as it stands, closed at the end of a frame or at once (nothing when it was not
/// written), while the recording goes on.
using RunReplayCopier = std::function<void(std::function<void(std::optional<std::string>)>)>;

/// Before the engine is built: sends the runs kept from earlier; for an autoplay, waits for their
/// verdicts, then asks for a ticket and, with one, plays on its seed and records the run (into the data
/// folder unless --record names a file).
void PrepareOnlineRun(platform::app::Options& options, const std::filesystem::path& dataFolder);
/// Makes the next run to start an online run on `ticket`, sent through `client`, its replay copied by
/// `copier` (PrepareOnlineRun's: the program's recording). The engine plays on the ticket's seed already.
void BeginOnlineRun(RunTicket ticket, std::unique_ptr<BoardsClient> client, RunReplayCopier copier);
/// At a run's start: the run is online on the ticket in hand (the launch's, or one asked for since,
/// whose seed then reseeds the random numbers at the end of this frame; in a replay, the reseed the
/// recording made says so), else offline; the next run's ticket is asked for.
void OnRunStarting();
/// Why the run under way is offline although a server is set; empty otherwise.
const std::string& OfflineRunNote();
/// After the run and its recording ended: sends an online autoplay run under the stored board name, or
/// waits for the verdict on a run sent from the game-over screen, and prints what became of it
/// ("boards: ..."). A run without a board name is kept until one is set.
void FinishOnlineRun(const platform::app::Options& options);

/// Whether the run under way is online and not sent yet: the game-over screen offers SUBMIT SCORE.
bool OnlineRunToSubmit();
/// Copies the recording to this frame's end and sends it under `name`; `onDone` (on the main thread) hears the
/// outcome. A run the server refused for its name may be sent again under another.
void SubmitOnlineRun(const std::string& name, std::function<void(SubmitOutcome)> onDone);

/// The ticket of the run under way; nothing when it is offline.
const std::optional<RunTicket>& OnlineTicket();
/// The data folder of this run of the program; empty before PrepareOnlineRun.
const std::filesystem::path& BoardsDataFolder();
/// The client of this run of the program (boards off until PrepareOnlineRun found a server).
BoardsClient& Boards();

}  // namespace Velkaro
