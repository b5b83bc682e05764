#pragma once
// The program's command line.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::app {

/// `velkaro balance`: autoplay runs of every shop car in child processes, and their report.
struct BalanceOptions {
  int runs = 10;                            // runs per car, seeds 1 to runs
  float seconds = 60;                       // seconds of game time per run
  int jobs = 0;                             // runs at once; 0: one per processor
  std::filesystem::path out = "balance";    // folder of balance.csv and balance.svg
};

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool autoplay = false;
  std::string scene;                   // first scene; empty: the game's own
  std::string language;                // language code of the texts; empty: the stored or the system's
  int frames = -1;                     // frames to run; -1: until quit (or the autoplay's time)
  float seconds = 60;                  // autoplay: seconds of game time
  uint32_t seed = 1;
  int car = -1;                        // autoplay: shop index; -1: the stored choice
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> inputScript;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::pair<int, int>> windowSize;  // initial window size in pixels
  std::optional<std::array<int, 4>> safeArea;     // covered strips, pixels: top, right, bottom, left
  std::optional<std::filesystem::path> record;  // write a replay of the run here
  std::optional<std::filesystem::path> replay;  // play this replay headless
  uint64_t dumpEvery = 0;                       // frames between dump lines; 0: none
  std::filesystem::path dumpFile;               // where they go
  std::vector<std::string> prefsCommand;  // `velkaro prefs ...`: the words after "prefs"
  bool isPrefsCommand = false;
  BalanceOptions balance;
  bool isBalanceCommand = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The text `--help` prints.
std::string UsageText();

}  // namespace platform::app
