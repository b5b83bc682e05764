#pragma once
// Runs a program as a child process under limits, without a shell: an argument vector and an
// environment of our own, CPU seconds and address space capped by the kernel, the output read up to
// a size and the whole run up to a wall-clock time, after which the child is killed.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::server {

struct ChildLimits {
  int cpuSeconds = 30;
  uint64_t memoryBytes = 1ull << 30;  // address space; 0: unlimited (sanitizer builds reserve terabytes)
  size_t outputBytes = 64 * 1024;     // standard output and error together
  int wallMilliseconds = 60000;
};

struct ChildResult {
  int exitCode = -1;     // -1 when it did not exit by itself
  int signal = 0;        // the signal that ended it, 0 if none
  bool timedOut = false; // killed at the wall-clock limit
  bool tooMuchOutput = false;
  std::string output;    // standard output and error, interleaved
};

/// Runs `argv` (argv[0] is the program's path) with environment `env` in `workDir`.
ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& workDir, const ChildLimits& limits);

}  // namespace platform::server
