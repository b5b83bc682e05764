#pragma once
// A small threaded HTTP server on 127.0.0.1 with a port the OS picks, for the download tests.
// Each path has a handler that writes the raw response itself, so tests can misbehave on purpose
// (drip, fall silent, lie about the length). Unknown paths answer 404.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kits_test {

class LoopbackHttpServer {
public:
  /// One accepted connection, handed to a path's handler.
  class Connection {
  public:
    Connection(int socket, LoopbackHttpServer& server, std::string request)
        : socket_(socket), server_(server), request_(std::move(request)) {}
    /// The request as it arrived: its head and, when it announced a length, its body.
    const std::string& request() const { return request_; }
    /// Sends `bytes`; false once the client has gone.
    bool Send(const std::string& bytes);
    /// Waits `duration` unless the server stops first; false when it stopped.
    bool Wait(std::chrono::milliseconds duration);

  private:
    int socket_;
    LoopbackHttpServer& server_;
    std::string request_;
  };
  using Handler = std::function<void(Connection&)>;

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// Answers requests for `path` with `handler`. Set routes before the first request.
  void Route(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }
  /// "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path) const;

  /// A complete response with `status` (e.g. "200 OK"), optional extra header lines and `body`.
  static std::string Response(const std::string& status, const std::string& body, const std::string& headers = "");

private:
  void Accept();
  void Serve(int socket);

  int listener_ = -1;
  int port_ = 0;
  std::map<std::string, Handler> routes_;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace kits_test
