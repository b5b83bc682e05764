#pragma once
// A run's submission as the game sends it:
//
//   {"token": "<64 hex>", "name": "board name", "replay": "<the replay file's text>",
//    "player": "<64 hex, the player's key>" (optional), "score": N (optional: the score the game showed)}
//
// Reading it checks only its shape; whether the run stands is for the board service to find.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::server {

struct Submission {
  std::string token;
  std::string name;
  std::string replay;
  std::string playerKey;               // empty: the server gives the player a new key
  std::optional<int64_t> claimedScore;
};

struct ParsedSubmission {
  std::optional<Submission> submission;
  std::string reason;  // when there is none: malformed or bad_name
  std::string detail;  // for the person reading the answer
};

ParsedSubmission ParseSubmission(std::string_view body);

}  // namespace platform::server
