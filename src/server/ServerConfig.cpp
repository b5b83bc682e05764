/*
 * Turns the command line into a ServerConfig, taking arguments strictly in pairs of option and
 * value. Each value is checked as it is read, and the first bad one ends the parse with an error
 * and no config. Options not given keep the struct's defaults, and a repeated option takes its
 * last value. Whether the required options were given is tested after the loop.
 */
#include "ServerConfig.h"

#include <charconv>

namespace platform::server {
namespace {

// The whole text must be a number; out may already hold a value below lowest when this returns
// false.
bool ReadInt(const std::string& text, int& out, int lowest) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= lowest;
}

bool ReadListen(const std::string& text, ServerConfig& config) {
  // The last colon splits, so a host may hold colons itself: "::1:8080" gives host "::1" and port
  // 8080.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  config.host = text.substr(0, colon);
  return ReadInt(text.substr(colon + 1), config.port, 0) && config.port <= 65535;
}

}  // namespace

const char* ServerUsage() {
  return "usage: velkaro-server --data-dir DIR --listen HOST:PORT [--database postgresql://...] [--web DIR]\n"
         "                      [--game PROGRAM] [--jobs N] [--per-minute N] [--token-minutes N] [--replay-memory MB]\n";
}

std::optional<ServerConfig> ParseServerArgs(const std::vector<std::string>& args, std::string& error) {
  ServerConfig config;
  bool listen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tested before the name, so an unknown option at the very end is reported as lacking a value.
    if (i + 1 >= args.size()) {
      error = a + ": expects a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    int minutes = 0;
    bool good = true;
    if (a == "--data-dir") {
      config.dataDir = v;
    } else if (a == "--listen") {
      good = listen = ReadListen(v, config);
    } else if (a == "--database") {
      good = v.starts_with("postgresql://") || v.starts_with("postgres://");
      config.database = v;
    } else if (a == "--web") {
      config.webDir = v;
    } else if (a == "--game") {
      config.game = v;
    } else if (a == "--jobs") {
      good = ReadInt(v, config.jobs, 1);
    } else if (a == "--per-minute") {
      good = ReadInt(v, config.perMinute, 1);
    } else if (a == "--replay-memory") {
      int megabytes = 0;
      good = ReadInt(v, megabytes, 0);
      // Widened before the shift, as 2048 MB would overflow an int; 1024 becomes 1073741824 bytes.
      config.limits.memoryBytes = uint64_t(megabytes) << 20;
    } else if (a == "--token-minutes") {
      good = ReadInt(v, minutes, 1);
      config.tokenSeconds = minutes * 60;
    } else {
      error = a + ": unknown option";
      return std::nullopt;
    }
    if (!good) {
      error = a + " " + (a == "--database" ? std::string("expects a postgresql:// URL") : "'" + v + "' is not valid");
      return std::nullopt;
    }
  }
  if (config.dataDir.empty() || !listen) {
    error = "--data-dir and --listen are needed";
    return std::nullopt;
  }
  return config;
}

}  // namespace platform::server
