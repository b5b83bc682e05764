#pragma once
// Counts requests per address in fixed one-minute windows; an address over its allowance is refused
// until the next window. Thread-safe; forgets the addresses of windows gone by.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform::server {

class RateLimiter {
public:
  explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
  /// Counts a request from `address` at `now` (unix seconds); false when it is one too many.
  bool Allow(const std::string& address, int64_t now);

private:
  int perMinute_;
  std::mutex mutex_;
  int64_t window_ = -1;
  std::unordered_map<std::string, int> counts_;
};

}  // namespace platform::server
