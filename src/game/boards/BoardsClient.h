#pragma once
// The game's side of the board server: a seed and token for an online run, the run's submission, and
// the runs that could not be sent, kept in the data folder's "boards" folder until the server gives a
// verdict on them. Every request goes through the device services (off the frame, answered on the main
// thread); while no server address is set none is made. The player's key, which owns the player's
// entries, comes from the server with the first accepted run and is kept in the same folder, never in the
// preference store (whose values travel inside every replay).
#include "engine/kits/DeviceServices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velkaro {

/// A seed the server handed out and the one-use token bound to it.
struct RunTicket {
  uint32_t seed = 0;
  std::string token;
  uint64_t maxFrames = 0;  // the most frames of recording the server replays; 0: it did not say
  uint64_t maxBytes = 0;   // the largest submission it reads; 0: it did not say
};

/// A finished online run, as it is sent and as it is kept.
struct BoardRun {
  std::string token;
  std::string name;
  std::string replay;  // the replay file's text
};

/// What became of a submission.
struct SubmitOutcome {
  enum class Kind { Accepted, Refused, Kept };
  Kind kind = Kind::Kept;
  int64_t score = 0;
  int64_t rank = 0;
  std::string reason;  // the server's reason code when refused; empty otherwise
  /// What the player reads: the rank, why the run was refused, or that it is kept for later.
  std::string message;
};

/// One line of a board.
struct BoardEntry {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  int car = 0;
  std::string date;  // when the run was accepted, UTC, ISO 8601
};

/// A board as the server showed it: its best lines, and the player's own best when the player has one.
struct BoardPage {
  std::vector<BoardEntry> entries;
  std::optional<BoardEntry> player;
};

/// Which board: "daily", "weekly" or "all"; of one car (its shop index) or of all (-1).
struct BoardQuery {
  std::string period = "all";
  int car = -1;
  int limit = 20;
};

class BoardsClient {
public:
  /// Speaks to `server` (empty: to no one) through `device`; keeps runs and the key under `dataFolder`.
  BoardsClient(std::string server, platform::kits::DeviceServices& device, std::filesystem::path dataFolder);

  /// The address the player set (kBoardsServerKey), else the page's origin in a browser, without a
  /// trailing '/'; empty when boards are off (the desktop's default, or an empty setting).
  static std::string ConfiguredServer();
  /// Empty when `name` may stand on a board (the rule of BoardName.h, which the server keeps too), else
  /// what the player should change, in the player's language.
  static std::string NameProblem(const std::string& name);

  /// The ticket in a run start's answer (`{"seed": N, "token": "...", "frames": N, "bytes": N}`, the
  /// limits optional);
  /// nothing when it is not one.
  static std::optional<RunTicket> ReadTicket(std::string_view text);

  bool online() const { return !server_.empty(); }
  /// The largest submission body the device sends; a larger run is refused here as too large.
  static std::size_t LargestSubmission();
  /// Asks for a seed and token; `onDone` gets nothing when boards are off or the server did not answer.
  void AskForRun(std::function<void(std::optional<RunTicket>)> onDone);
  /// Sends `run`. A run the server could not judge (no answer, offline, busy) is kept and `onDone` says so;
  /// a verdict removes it from the kept runs.
  void Submit(BoardRun run, std::function<void(SubmitOutcome)> onDone);
  /// Keeps `run` for a later SendKept without sending it (no board name yet: it is sent under the name
  /// the player has by then).
  void KeepForLater(const BoardRun& run) const { Keep(run); }
  /// Sends every kept run once that has a board name; `onDone` gets their outcomes.
  void SendKept(std::function<void(std::vector<SubmitOutcome>)> onDone);
  /// Reads a board; `onDone` gets nothing when boards are off or the answer did not come or read.
  void ReadBoard(const BoardQuery& query, std::function<void(std::optional<BoardPage>)> onDone);
  /// The kept runs, oldest first.
  std::vector<BoardRun> Kept() const;

  /// The player's key; empty until the server gave one.
  std::string PlayerKey() const;
  /// The player's public id on the boards (16 hex digits); empty until the first accepted run.
  std::string PlayerId() const;

private:
  std::filesystem::path KeptFolder() const;
  void Keep(const BoardRun& run) const;
  void Forget(const BoardRun& run) const;
  SubmitOutcome Judge(const BoardRun& run, const platform::kits::DownloadResult& answer) const;

  std::string server_;
  platform::kits::DeviceServices& device_;
  std::filesystem::path dataFolder_;
};

/// Runs the main-thread queue until `done` or `seconds` of wall time pass; for the moments before the
/// first frame and after the last, on a platform with threads (elsewhere it returns at once).
void WaitForAnswers(const std::function<bool()>& done, double seconds);

}  // namespace Velkaro
