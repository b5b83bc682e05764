#pragma once
// Child processes of the program itself, run a few at a time, each with its output in files.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::app {

struct ChildJob {
  std::vector<std::string> args;  // after the program's name
  std::filesystem::path output;   // receives the child's standard output
  std::filesystem::path errors;   // receives its standard error
};

/// Runs `program` once per job, at most `parallel` at a time, and returns each job's exit code (128 +
/// the signal for a killed child, -1 for one that could not start). `done` hears the count of jobs
/// finished after each one. Waits for any child of the process: run it where no other child is expected.
std::vector<int> RunChildJobs(const std::filesystem::path& program, const std::vector<ChildJob>& jobs, int parallel,
                              const std::function<void(size_t finished)>& done);

}  // namespace platform::app
