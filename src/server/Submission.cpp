/*
 * Reads a JSON body into a Submission, or into a reason and a detail when something is wrong.
 * Required texts are read first, then the optional player and score, and the token and the name
 * are judged at the end. The first problem decides the answer, so bad_name appears only when all
 * else has passed.
 */
#include "Submission.h"

#include "BoardName.h"
#include "Secrets.h"

#include <nlohmann/json.hpp>

namespace platform::server {
namespace {

ParsedSubmission Refused(std::string reason, std::string detail) {
  return {.submission = std::nullopt, .reason = std::move(reason), .detail = std::move(detail)};
}

}  // namespace

ParsedSubmission ParseSubmission(std::string_view body) {
  // Parsing checks the UTF-8 of every string; a body that is not JSON gives no exception.
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Refused("malformed", "the body is not a JSON object");
  Submission s;
  // The first pair fixes the list's type; each key travels with the field it fills.
  for (auto [key, field] : {std::pair{"token", &s.token}, {"name", &s.name}, {"replay", &s.replay}}) {
    auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return Refused("malformed", std::string("`") + key + "` expects a text");
    *field = found->get<std::string>();
  }
  // Leaving the key out is fine, but a null or an empty text is refused.
  if (auto player = json.find("player"); player != json.end()) {
    if (!player->is_string() || !LooksLikeSecret(player->get<std::string>()))
      return Refused("malformed", "`player` expects the player's key");
    s.playerKey = player->get<std::string>();
  }
  if (auto score = json.find("score"); score != json.end()) {
    // A number written as 100.0 is a float to the parser and is refused.
    if (!score->is_number_integer()) return Refused("malformed", "`score` expects an integer");
    s.claimedScore = score->get<int64_t>();
  }
  if (!LooksLikeSecret(s.token)) return Refused("malformed", "`token` is not a token");
  if (std::string problem = BoardNameProblem(s.name); !problem.empty()) return Refused("bad_name", problem);
  return {.submission = std::move(s), .reason = {}, .detail = {}};
}

}  // namespace platform::server
