#include "ScoreServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

namespace platform::server {
namespace {

void Send(httplib::Response& response, const Answer& answer) {
  response.status = answer.status;
  response.set_content(answer.body.dump(), "application/json");
}

std::string Param(const httplib::Request& request, const char* name) {
  return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// Debian's compiled library listens with a backlog of 5, which drops connections when a few dozen
// clients connect at once (measured: bench/server). Listening again on the same socket widens it.
void WidenListenBacklog(int port) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = std::atoi(entry.path().filename().c_str());
    int listening = 0;
    socklen_t size = sizeof listening;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      continue;
    int bound = address.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                : -1;
    if (bound == port) listen(fd, SOMAXCONN);
  }
}

}  // namespace

ScoreServer::ScoreServer(const ServerConfig& config, std::unique_ptr<Database> database)
    : config_(config), service_(config, std::move(database)), http_(std::make_unique<httplib::Server>()) {
  Route();
}

ScoreServer::~ScoreServer() = default;

void ScoreServer::Route() {
  httplib::Server& http = *http_;
  int threads = config_.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  http.set_payload_max_length(config_.maxBody);
  http.set_read_timeout(config_.timeoutSeconds, 0);
  http.set_write_timeout(config_.timeoutSeconds, 0);
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(100);
  // The routes are the server's; it keeps its own names out of the answers.
  http.set_default_headers({{"Cache-Control", "no-store"}});

  // A body announced over the limit is refused before it is read, and the connection closed, so its
  // sender holds no thread while the library would skip it.
  size_t maxBody = config_.maxBody;
  http.set_pre_routing_handler([maxBody](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_header("Content-Length")) return httplib::Server::HandlerResponse::Unhandled;
    const std::string length = request.get_header_value("Content-Length");
    if (length.size() < 10 && std::stoull("0" + length) <= maxBody) return httplib::Server::HandlerResponse::Unhandled;
    Send(response, Refusal(413, "too_large", "the body is over its limit"));
    response.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  });
  http.Post("/runs/start", [this](const httplib::Request& request, httplib::Response& response) {
    Send(response, service_.StartRun(request.remote_addr));
  });
  http.Post("/runs", [this](const httplib::Request& request, httplib::Response& response) {
    Send(response, service_.SubmitRun(request.remote_addr, request.body));
  });
  http.Get(R"(/boards/([a-z]+))", [this](const httplib::Request& request, httplib::Response& response) {
    Send(response, service_.ReadBoard({.board = request.matches[1],
                                       .car = Param(request, "car"),
                                       .around = Param(request, "around"),
                                       .limit = Param(request, "limit")}));
  });
  // Errors the library answers before a route runs (a body over the limit, a bad request line) get
  // a reason too.
  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    std::string reason = response.status == 413 ? "too_large" : response.status == 404 ? "not_found" : "malformed";
    Send(response, Refusal(response.status, reason));
  });
  // A fault of the server's own answers 500 with a reason and no text of its insides.
  http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    Send(response, Refusal(500, "server_error"));
  });
  if (!config_.webDir.empty()) {
    // The page learns from this cookie that its server keeps boards, and asks it for a run ticket while
    // it loads; a page from a plain file server asks nothing.
    http.set_mount_point("/", config_.webDir, {{"Set-Cookie", "velkaro-boards=1; Path=/; SameSite=Strict"}});
    http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    http.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
  }
}

bool ScoreServer::Bind() {
  bool bound = config_.port == 0 ? (port_ = http_->bind_to_any_port(config_.host)) > 0
                                 : http_->bind_to_port(config_.host, port_ = config_.port);
  if (bound) WidenListenBacklog(port_);
  return bound;
}

void ScoreServer::Serve() { http_->listen_after_bind(); }

void ScoreServer::Stop() { http_->stop(); }

}  // namespace platform::server
