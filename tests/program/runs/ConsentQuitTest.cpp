// The consent quit step of the real program, run as a child process.
#include "program/faults/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The program itself, ending on the launch screen. A window that closes ends the same way as these
// runs: after the frames, where the quit step runs.
TEST(ConsentQuit, EveryEndOfTheProgramRunsTheConsentQuitStep) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velkaro-quit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "quit.txt") << "3 quit\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"end of --frames, headless", {"--headless", "--frames", "5"}},
      {"quit in a script", {"--headless", "--input-script", (folder / "quit.txt").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "velkaro.log");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--assets", VELKARO_ASSETS_DIR});
    faults_test::ProgramOutput run = faults_test::RunGame(args, folder, faults_test::Disk::Writable);
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    std::ifstream log(folder / "velkaro.log");
    int destroyed = 0;
    for (std::string line; std::getline(log, line);) {
      destroyed += line.find("ConsentLog:Consent Destroyed.") != std::string::npos;
    }
    EXPECT_EQ(destroyed, 1) << run.Text();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
