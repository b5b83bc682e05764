#pragma once
// An online run: when a board server is set, an autoplay asks it for a seed before the engine is built,
// plays and records the run on that seed, and sends the run's replay when it ends. Without an answer in
// time the run is offline, exactly as without a server. The game window sends the runs kept from earlier
// without waiting for them, and plays offline. A replay being played (the server's own check of a run,
// among others) never speaks to a server.
#include "app/CommandLine.h"
#include "game/boards/BoardsClient.h"

#include <filesystem>
#include <optional>

namespace Velkaro {

/// How long the program waits for the server before a run, and for its verdict after one, in seconds.
inline constexpr double kTicketWaitSeconds = 3;
inline constexpr double kVerdictWaitSeconds = 90;

/// Before the engine is built: sends the runs kept from earlier; for an autoplay, waits for their
/// verdicts, then asks for a ticket and, with one, plays on its seed and records the run (into the data
/// folder unless --record names a file).
void PrepareOnlineRun(platform::app::Options& options, const std::filesystem::path& dataFolder);
/// After the run and its recording ended: sends an online autoplay run under the stored board name and
/// prints what became of it ("boards: ..."). A run without a board name is kept until one is set.
void FinishOnlineRun(const platform::app::Options& options);

/// The ticket of the run under way; nothing when it is offline.
const std::optional<RunTicket>& OnlineTicket();
/// The data folder of this run of the program; empty before PrepareOnlineRun.
const std::filesystem::path& BoardsDataFolder();
/// The client of this run of the program (boards off until PrepareOnlineRun found a server).
BoardsClient& Boards();

}  // namespace Velkaro
