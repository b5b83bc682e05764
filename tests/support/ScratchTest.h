#pragma once
// A scratch folder per test, and a program run as a child process with its output captured: for the
// tests of replays, balance runs and the program's command line.
#include "app/BalanceJobs.h"
#include "engine/core/SceneDirector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velkaro_test {

class ScratchTest : public ::testing::Test {
protected:
  ScratchTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("velkaro-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScratchTest() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  std::string Read(const std::string& name) const { return platform::ReadTextFile(Path(name)).value_or(""); }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

  std::filesystem::path dir_;
};

struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;

  /// The first line of the output that starts with `prefix`, or "".
  std::string Line(const std::string& prefix) const {
    for (size_t at = 0; at < out.size();) {
      size_t end = out.find('\n', at);
      std::string line = out.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) return line;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return {};
  }
};

/// Runs `program` with `args`, its output in files of `dir` named after `name`.
inline ProgramRun RunProgramFile(const std::filesystem::path& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& dir, const std::string& name) {
  platform::app::ChildJob job{args, dir / (name + ".out"), dir / (name + ".err")};
  std::vector<int> codes = platform::app::RunChildJobs(program, {job}, 1, {});
  return {codes[0], platform::ReadTextFile(job.output).value_or(""), platform::ReadTextFile(job.errors).value_or("")};
}

}  // namespace velkaro_test
