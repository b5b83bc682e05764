#pragma once
// `velkaro balance`: plays autoplay runs of every shop car, each in a child process of the program
// itself (headless, with a fresh data folder, so no run sees another's coins or records), and writes
// what they ended with to balance.csv and balance.svg in the output folder, with a summary table.
#include "app/CommandLine.h"

#include <filesystem>
#include <string>
#include <vector>
#include <optional>
#include <ostream>

namespace platform::app {

/// Plays `options.runs` runs (seeds 1 to runs) of each of the shop's `cars` (their names, in shop order)
/// with `program`, `options.jobs` at a time, passing `assets` on; prints the table to `out` and the
/// progress to `progress`. Returns 0, or 1 when the report could not be written or no run gave a summary.
int RunBalance(const BalanceOptions& options, const std::filesystem::path& program, const std::vector<std::string>& cars,
               const std::optional<std::filesystem::path>& assets, std::ostream& out, std::ostream& progress);

/// This program's executable file; `argv0` when the system does not say.
std::filesystem::path ProgramFile(const char* argv0);

}  // namespace platform::app
