#pragma once
// What the server reads from a submitted replay's text before it plays it: the header's version, the
// seed of its last run (the last reseed's, else the header's) and the closing line's frame and digest. Enough to refuse a wrong or oversized run cheaply;
// playing it is the game program's job (Verifier.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::server {

struct ReplayFacts {
  std::string version;
  uint32_t seed = 0;  // the last run's: a recording of several runs reseeds at each online run's start
  uint64_t endFrame = 0;
  std::string digest;  // 16 hex digits
  std::string error;   // why the text is not a replay ("line 3: ..."); empty when it reads
};

/// Reads the facts of `text`. A number that is not finite anywhere in it (nan, inf) is an error: a
/// replay never records one.
ReplayFacts ReadReplayFacts(std::string_view text);

}  // namespace platform::server
