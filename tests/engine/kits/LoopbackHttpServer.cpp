/*
 * Accepts connections on one thread and gives each its own thread, which reads a request, runs the
 * handler found for its path and closes the socket after that one exchange. Shutdown is
 * cooperative: the destructor raises stopping_, which the accept loop polls and Connection::Wait
 * sleeps on, and then joins the threads.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace kits_test {

bool LoopbackHttpServer::Connection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished client
    // into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool LoopbackHttpServer::Connection::Wait(std::chrono::milliseconds duration) {
  std::unique_lock lock(server_.mutex_);
  return !server_.stopped_.wait_for(lock, duration, [this] { return server_.stopping_.load(); });
}

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("could not listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    // The flag is atomic, yet it is set under the lock: otherwise Wait could test it, miss the
    // notification and sleep out its full duration.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  // The acceptor is joined first because it adds to connections_; after that the list cannot grow
  // while it is walked.
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Each line in headers must end in "\r\n", because the blank line that closes the head follows
// directly.
std::string LoopbackHttpServer::Response(const std::string& status, const std::string& body,
                                         const std::string& headers) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

void LoopbackHttpServer::Accept() {
  while (!stopping_) {
    pollfd ready{listener_, POLLIN, 0};
    // The 50 ms timeout brings the loop back to stopping_; a bare accept would block shutdown
    // until another client came.
    if (::poll(&ready, 1, 50) <= 0) continue;
    int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, socket] { Serve(socket); });
  }
}

namespace {

// Reads the rest of a body whose Content-Length the head of `request` gives.
void ReadBody(int socket, std::string& request) {
  size_t headEnd = request.find("\r\n\r\n");
  if (headEnd == std::string::npos) return;
  std::string head = request.substr(0, headEnd);
  for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
  size_t at = head.find("content-length:");
  if (at == std::string::npos) return;
  size_t length = std::stoul(head.substr(at + 15));
  char buffer[4096];
  // Serve may already have read part of the body, so the target is the total size: a head of 100
  // bytes and a length of 20 need 100 + 4 + 20 = 124.
  while (request.size() < headEnd + 4 + length) {
    ssize_t n = ::recv(socket, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

void LoopbackHttpServer::Serve(int socket) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(socket, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  ReadBody(socket, request);
  // Request line: "GET /path HTTP/1.1".
  auto start = request.find(' ') + 1;
  // For "GET /slow HTTP/1.1" start is 4 and the next space is at 9, giving "/slow". A client that
  // closes without sending anything makes start wrap to 0 and leaves path empty.
  std::string path = request.substr(start, request.find(' ', start) - start);
  Connection connection(socket, *this, request);
  auto route = routes_.find(path);
  if (route != routes_.end()) {
    route->second(connection);
  } else {
    connection.Send(Response("404 Not Found", "no such path"));
  }
  ::close(socket);
}

}  // namespace kits_test
