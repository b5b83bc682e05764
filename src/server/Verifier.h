#pragma once
// Plays a submitted replay again with the game's own program, headless, in a limited child process,
// and says what the run really scored. A run counts only when the program ends it on its recorded
// frame with its recorded digest (the program checks both and exits 1 otherwise) and prints its
// summary line. At most `jobs` replays play at once; the others wait their turn.
#include "ChildProcess.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <condition_variable>
#include <string>

namespace platform::server {

struct VerifierSettings {
  std::filesystem::path program;  // the game's program
  std::filesystem::path scratch;  // a folder for the replays being played (each in a folder of its own,
                                  // removed after; several servers may share it)
  ChildLimits limits;
  int jobs = 2;
};

struct Verdict {
  bool played = false;  // it ended on its recorded frame and digest
  std::string reason;   // when not: diverged, too_costly or malformed
  int64_t score = 0;
  int car = 0;
  uint32_t seed = 0;
  std::string digest;
};

class Verifier {
public:
  explicit Verifier(VerifierSettings settings);
  /// The version the program reports (`--version`, its last word); empty when it does not run.
  std::string GameVersion();
  Verdict Play(const std::string& replayText);

private:
  Verdict PlayFile(const std::filesystem::path& folder);

  VerifierSettings settings_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int running_ = 0;
};

/// Reads the program's output of a replay: its "run:" and "digest:" lines.
Verdict ReadVerdict(const ChildResult& child);

}  // namespace platform::server
