// A run's submission as the score server reads it before it plays anything: the JSON body, then the
// replay's header and closing line. A submission it accepts has a token of 64 hex digits and a board
// name of the safe set; replay facts it reads have a version and a 16-digit digest.
#include "server/BoardName.h"
#include "server/ReplayFacts.h"
#include "server/Submission.h"
#include "Require.h"

#include <cctype>
#include <cstdint>
#include <string_view>

namespace {

using namespace platform::server;
using velkaro_fuzz::Require;

void CheckFacts(std::string_view text) {
  ReplayFacts facts = ReadReplayFacts(text);
  if (!facts.error.empty()) return;
  Require(!facts.version.empty(), "a replay that reads has a version");
  Require(facts.digest.size() == 16, "a replay that reads has a 16-digit digest");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  ParsedSubmission parsed = ParseSubmission(body);
  if (parsed.submission) {
    const Submission& s = *parsed.submission;
    Require(s.token.size() == 64, "an accepted token has 64 digits");
    Require(BoardNameProblem(s.name).empty(), "an accepted name passes the name rules");
    for (char c : s.name) Require(c >= ' ' && c < 127, "an accepted name is printable ASCII");
    CheckFacts(s.replay);
  } else {
    Require(parsed.reason == "malformed" || parsed.reason == "bad_name", "a refusal has a known reason");
  }
  CheckFacts(body);
  return 0;
}
