#pragma once
// The engine's debug log: information-level lines to the console and, once a data folder is known,
// to "velkaro.log" in it. Components write their own fixed prefix into the line themselves.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

/// Writes one information-level line.
void Info(std::string_view line);
/// Writes one warning line (bad data, a missing reference): the game goes on.
void Warn(std::string_view line);
/// Writes one error line (a load that failed, a store that could not be written).
void Error(std::string_view line);

/// Also writes every line to `file` from now on (appending). Returns false when it cannot be opened.
bool OpenFile(const std::filesystem::path& file);
/// Stops writing to the console (tests keep their output readable); lines still reach listeners and the file.
void SetConsole(bool enabled);

/// Puts what `stamp` returns before each console and file line written on the calling thread (the
/// engine's frame number and game time); lines from other threads and listeners' lines go unstamped.
/// Null: no stamp.
void SetStamp(std::function<std::string()> stamp);

/// Receives every line after it is written; for tests and the in-game console.
using Listener = std::function<void(std::string_view level, std::string_view line)>;
/// Adds a listener; returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

}  // namespace platform::log
