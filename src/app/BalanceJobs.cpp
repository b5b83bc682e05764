/*
 * Starts child processes up to a limit, then blocks until one exits, records its code under its
 * job's index and fills the free place. A map from process id to job index links an exit to its
 * job, since children finish in any order.
 */
#include "app/BalanceJobs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cerrno>
#include <map>

extern char** environ;

namespace platform::app {
namespace {

// Starts one job with its output files; -1 when it cannot start.
pid_t Spawn(const std::filesystem::path& program, const ChildJob& job) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, job.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, job.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string name = program.string();
  std::vector<char*> argv{name.data()};
  // posix_spawn wants writable char pointers, so the arguments are copied. The pointers in argv
  // lead into this copy, which must stay unchanged until the spawn returns.
  std::vector<std::string> args = job.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int failed = posix_spawn(&pid, name.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return failed ? -1 : pid;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9 gives 137, as in a shell.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

std::vector<int> RunChildJobs(const std::filesystem::path& program, const std::vector<ChildJob>& jobs, int parallel,
                              const std::function<void(size_t finished)>& done) {
  // Starts at -1, so a job whose exit is never collected reads as one that did not start.
  std::vector<int> codes(jobs.size(), -1);
  std::map<pid_t, size_t> running;
  size_t next = 0, finished = 0;
  auto finish = [&](size_t job, int code) {
    codes[job] = code;
    ++finished;
    if (done) done(finished);
  };
  while (finished < jobs.size()) {
    while (int(running.size()) < std::max(parallel, 1) && next < jobs.size()) {
      pid_t pid = Spawn(program, jobs[next]);
      if (pid < 0) {
        finish(next++, -1);
      } else {
        running[pid] = next++;
      }
    }
    // Every job started in this pass failed at once; the outer condition decides whether the work
    // is done.
    if (running.empty()) continue;
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0 && errno == EINTR) continue;
    if (pid < 0) break;  // no children left: they were waited for elsewhere
    // waitpid(-1) can return a child that is not one of these jobs; its exit is ignored.
    if (auto it = running.find(pid); it != running.end()) {
      finish(it->second, ExitCode(status));
      running.erase(it);
    }
  }
  return codes;
}

}  // namespace platform::app
