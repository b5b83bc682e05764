#pragma once
// Runs the game program itself (the velkaro binary) in a child process over a data folder whose disk
// misbehaves, and collects what it printed.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace faults_test {

/// How the disk treats the data folder during a run.
enum class Disk {
  Writable,
  ReadOnly,  // the folder and its files cannot be written (the child gives up root first)
  Full,      // no file may grow: every write that adds bytes fails
};

/// Exit code of a child that could not set up its disk fault.
inline constexpr int kCannotSetUp = 77;

struct ProgramOutput {
  int exitCode = -1;               // -1 when the child died of a signal
  std::vector<std::string> lines;  // standard output and error, line by line

  /// Lines that contain `part`.
  int Count(std::string_view part) const;
  std::string Text() const;
};

/// Runs the program with `args` (after the program name) and `--data-dir dataFolder`.
ProgramOutput RunGame(const std::vector<std::string>& args, const std::filesystem::path& dataFolder, Disk disk);

/// Runs the program with `args` alone; `setUp` runs in the child first (environment, working folder) and
/// returns false when it cannot (the exit code is then kCannotSetUp).
ProgramOutput RunProgram(const std::vector<std::string>& args, const std::function<bool()>& setUp);

/// The program with `args` and `--data-dir dataFolder` running in the background while the test goes on;
/// what it prints goes to a file, so it never waits for the test to read. Finish() waits for its end.
class BackgroundGame {
public:
  BackgroundGame(const std::vector<std::string>& args, const std::filesystem::path& dataFolder);
  /// Kills a game that was not finished.
  ~BackgroundGame();
  BackgroundGame(const BackgroundGame&) = delete;
  BackgroundGame& operator=(const BackgroundGame&) = delete;

  /// Stops the program where it is (it keeps what it holds, its files and locks) and lets it go on.
  void Pause();
  void Resume();
  ProgramOutput Finish();

private:
  int child_ = -1;
  std::filesystem::path output_;
};

}  // namespace faults_test
