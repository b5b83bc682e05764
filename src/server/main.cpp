// velkaro-server: the boards, verified by replaying every submitted run.
#include "ScoreServer.h"

#include <csignal>
#include <iostream>

namespace {

// A signal handler receives only a number, so it reaches the server through this pointer.
platform::server::ScoreServer* running = nullptr;

void StopOnSignal(int) {
  if (running) running->Stop();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<platform::server::ServerConfig> config =
      platform::server::ParseServerArgs(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!config) {
    std::cerr << "velkaro-server: " << error << "\n" << platform::server::ServerUsage();
    // Exit code 2 means a bad command line; failures after that give 1.
    return 2;
  }
  try {
    platform::server::ScoreServer server(*config);
    if (!server.Bind()) {
      std::cerr << "velkaro-server: cannot listen on " << config->host << ":" << config->port << "\n";
      return 1;
    }
    // Prints the bound port, which differs from the configured one when that is 0.
    std::cout << "velkaro-server: boards on http://" << config->host << ":" << server.port() << "/ ("
              << server.service().store().Kind() << ", game " << server.service().gameVersion() << ")"
              << std::endl;
    // Set before the handlers are installed, so a signal finds the server.
    running = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    // By default, writing to a connection the client has closed would end the process.
    std::signal(SIGPIPE, SIG_IGN);
    server.Serve();
    running = nullptr;
  } catch (const std::exception& failure) {
    std::cerr << "velkaro-server: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
