#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform::server {
namespace {

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only calls that are safe after a fork of a threaded process.
[[noreturn]] void StartChild(int outputFd, char* const* argv, char* const* env, const char* workDir,
                             const ChildLimits& limits) {
  int devNull = open("/dev/null", O_RDONLY);
  if (devNull < 0 || dup2(devNull, 0) < 0 || dup2(outputFd, 1) < 0 || dup2(outputFd, 2) < 0 || chdir(workDir) != 0)
    _exit(127);
  rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
  setrlimit(RLIMIT_CPU, &cpu);
  if (limits.memoryBytes) {
    rlimit memory{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
    setrlimit(RLIMIT_AS, &memory);
  }
  rlimit files{rlim_t(16) << 20, rlim_t(16) << 20};  // bytes it may write to a file
  setrlimit(RLIMIT_FSIZE, &files);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // None of the server's sockets or files reach the replay.
  close_range(3, ~0u, 0);
  // Its own process group, so a kill reaches anything it started.
  setpgid(0, 0);
  execve(argv[0], argv, env);
  _exit(127);
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& workDir, const ChildLimits& limits) {
  ChildResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  std::vector<char*> args = Pointers(argv), environment = Pointers(env);
  pid_t pid = fork();
  if (pid == 0) StartChild(fds[1], args.data(), environment.data(), workDir.c_str(), limits);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      break;
    }
    pollfd wait{fds[0], POLLIN, 0};
    int ready = poll(&wait, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (result.output.size() + size_t(got) > limits.outputBytes) {
      result.tooMuchOutput = true;
      break;
    }
    result.output.append(buffer, size_t(got));
  }
  close(fds[0]);
  if (result.timedOut || result.tooMuchOutput) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  }
  int status = 0;
  // A child that closed its output may still run: the wall-clock limit holds until it exits.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(2000);
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace platform::server
