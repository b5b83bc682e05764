#pragma once
// What the program does around a recorded or replayed run: the settings a recording keeps, the
// options and preferences a replay runs with, and the lines and checks at the run's end.
#include "app/CommandLine.h"
#include "tools/replay/ReplayFile.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/ReplayRecorder.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace platform::app {

/// The settings of a run of `options` by game version `version`, with the preference store as it is now.
replay::ReplaySettings RecordedSettings(const Options& options, const std::string& version);
/// The options a replay of `settings` runs with: the recorded ones, headless, with no input script; the
/// folders and the recording of `given` stay.
Options ReplayedOptions(const Options& given, const replay::ReplaySettings& settings);
/// Makes an in-memory store holding the recorded preferences the process's store, so a replay starts
/// where its recording did and leaves the player's own store alone.
void InstallRecordedPrefs(const replay::ReplaySettings& settings);

/// The recording the program makes of this run, while it makes one; null otherwise. Game code may
/// finish it early (an online run sent before the program quits).
replay::ReplayRecorder* RunRecorder();
void SetRunRecorder(replay::ReplayRecorder* recorder);

/// Ends a run that was recorded, replayed or autoplayed: prints "digest: <hex>" to `out` when the game
/// gives one, closes the recording, and checks a replay against its recording (the difference goes to
/// `err`). Returns `code`, or 1 when it was 0 and the recording failed or the replay diverged.
int EndRun(int code, const std::function<uint64_t()>& digest, replay::ReplayRecorder* recorder, const replay::ReplayPlayer* player,
           std::ostream& out, std::ostream& err);

}  // namespace platform::app
