#pragma once
// A child process that answers requests one at a time, so that two loads can be measured in turns without
// sharing a heap, a scene or the engine's process-wide state. Fork it before building anything (threads and
// engines included): the child starts from the program as it stood then. The parent blocks while the child
// works and the child blocks while the parent does, so the two never run at once.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace velkaro_stress {

template <typename Reply>
class ForkedWorker {
  static_assert(std::is_trivially_copyable_v<Reply>, "replies cross a pipe as bytes");

public:
  using Serve = std::function<Reply(int)>;

  /// Forks; the child calls `serve(request)` for each Ask and exits when the worker is destroyed.
  explicit ForkedWorker(Serve serve) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) Fail("pipe");
    child_ = fork();
    if (child_ < 0) Fail("fork");
    if (child_ == 0) {
      // Other workers' pipe ends too: a copy held here would keep their children from ever reading the end.
      for (int fd = 3; fd < kMaxInheritedFd; ++fd)
        if (fd != toChild[0] && fd != toParent[1]) close(fd);
      Answer(toChild[0], toParent[1], serve);
    }
    close(toChild[0]);
    close(toParent[1]);
    requests_ = toChild[1];
    replies_ = toParent[0];
  }

  ~ForkedWorker() {
    close(requests_);  // the child reads end-of-file and exits
    close(replies_);
    waitpid(child_, nullptr, 0);
  }
  ForkedWorker(const ForkedWorker&) = delete;
  ForkedWorker& operator=(const ForkedWorker&) = delete;

  /// Sends `request` and waits for the child's reply.
  Reply Ask(int request) {
    if (!Exchange(requests_, &request, sizeof request, write)) Fail("request to the worker");
    Reply reply;
    if (!Exchange(replies_, &reply, sizeof reply, read)) Fail("reply of the worker");
    return reply;
  }

private:
  [[noreturn]] static void Answer(int requests, int replies, const Serve& serve) {
    int request = 0;
    while (Exchange(requests, &request, sizeof request, read)) {
      const Reply reply = serve(request);
      if (!Exchange(replies, const_cast<Reply*>(&reply), sizeof reply, write)) break;
    }
    // Neither flushing the parent's buffers nor tearing down its static objects is the child's business.
    _exit(0);
  }

  // Moves all `size` bytes through `fd` with `io` (read or write); false at end of file or on an error.
  template <typename Io>
  static bool Exchange(int fd, void* data, size_t size, Io io) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t done = io(fd, bytes, size);
      if (done <= 0) return false;
      bytes += done;
      size -= size_t(done);
    }
    return true;
  }

  [[noreturn]] static void Fail(const char* what) {
    std::perror(what);
    std::exit(1);
  }

  static constexpr int kMaxInheritedFd = 1024;

  pid_t child_ = -1;
  int requests_ = -1;
  int replies_ = -1;
};

}  // namespace velkaro_stress
