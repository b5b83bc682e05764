// Submitted runs: the honest one is accepted with the score its replay produces; each kind of forgery
// or bad input is refused with its reason, stores nothing, and leaves the server serving.
#include "ServerHarness.h"
#include "server/Secrets.h"

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <regex>

namespace server_test {
namespace {

using platform::server::ServerConfig;

// One bad submission and the refusal it must get. The body is a function because the token exists
// only once the test has asked the server for one.
struct RefusalCase {
  const char* name;
  // The body to send, from a fresh token on seed 7 and the honest recording of seed 7.
  std::function<std::string(const std::string& token, const Recording& honest)> body;
  int status;
  const char* reason;
};

// Changes the first match only. A pattern that matches nothing, or a replacement equal to what it
// replaces, leaves the text as it was and fails the test, so a case cannot pass while sending the
// honest replay by mistake.
std::string Edited(std::string text, const std::string& pattern, const std::string& replacement) {
  std::string edited = std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
  EXPECT_NE(edited, text) << "no line matches " << pattern;
  return edited;
}

const RefusalCase kRefusals[] = {
    {"forged score",
     [](auto& token, auto& honest) {
       return ServerHarness::Body(token, "Ace", honest.replay, {{"score", honest.score + 100}});
     },
     400, "forged_score"},
    {"edited digest",
     [](auto& token, auto& honest) {
       // In the replacement, $01 is the captured group and the last 0 is the new digit: "180 end
       // a3" becomes "180 end 03". A digest that already starts with 0 would be unchanged, and
       // Edited would report it.
       return ServerHarness::Body(token, "Ace", Edited(honest.replay, R"((\d+ end )[0-9a-f])", "$010"), {});
     },
     400, "diverged"},
    {"edited input line",
     [](auto& token, auto& honest) {
       // Moves the first drag to the middle over to x = 0 and keeps the recorded digest, so the
       // inputs no longer lead to the recorded end.
       return ServerHarness::Body(token, "Ace", Edited(honest.replay, R"(dragto (\S+) 0\.5 0\.5)", "dragto $1 0 0.5"), {});
     },
     400, "diverged"},
    {"another seed",
     [](auto& token, auto&) { return ServerHarness::Body(token, "Ace", Recorded(8).replay, {}); }, 400, "other_seed"},
    {"another version",
     [](auto& token, auto& honest) {
       return ServerHarness::Body(token, "Ace", Edited(honest.replay, "version [^\n]+", "version 0.0.1"), {});
     },
     400, "other_version"},
    {"NaN in the replay",
     [](auto& token, auto& honest) {
       return ServerHarness::Body(token, "Ace", Edited(honest.replay, "1 dt [0-9.]+", "1 dt NaN"), {});
     },
     400, "malformed"},
    {"not a replay",
     [](auto& token, auto&) { return ServerHarness::Body(token, "Ace", "velkaro-replay 1\nhello\n", {}); }, 400,
     "malformed"},
    {"bad UTF-8",
     [](auto& token, auto&) {
       // Put together by hand because the JSON library's dump throws on invalid UTF-8, so Body
       // could not produce these bytes.
       return R"({"token": ")" + token + "\", \"name\": \"Ac\xff\xfe\", \"replay\": \"-\"}";
     },
     400, "malformed"},
    {"not JSON", [](auto&, auto&) { return std::string("{\"token\": "); }, 400, "malformed"},
    {"SQL in the name",
     [](auto& token, auto& honest) {
       return ServerHarness::Body(token, "a'); DROP TABLE runs;--", honest.replay, {});
     },
     400, "bad_name"},
    {"a name too short", [](auto& token, auto& honest) { return ServerHarness::Body(token, "Al", honest.replay, {}); },
     400, "bad_name"},
    {"a filtered name",
     [](auto& token, auto& honest) { return ServerHarness::Body(token, "Sh1tDriver", honest.replay, {}); }, 400,
     "bad_name"},
    {"unknown token",
     [](auto&, auto& honest) {
       // A random value that no start request handed out, sent with an otherwise honest run.
       return ServerHarness::Body(platform::server::RandomSecret(), "Ace", honest.replay, {});
     },
     404, "unknown_token"},
};

class Refusals : public ServerTest {};

// Every case takes its own token, so no case uses up another's tries, and the harness's 1000
// submissions a minute leave room for the whole table. With seedStep at 0 each token gets seed 7,
// the seed of the honest recording.
TEST_P(Refusals, EachIsRefusedWithItsReasonAndStoresNothing) {
  ServerHarness server(GetParam(), dir_);
  const Recording& honest = Recorded(7);
  ASSERT_GT(honest.score, 0);
  for (const RefusalCase& refusal : kRefusals) {
    SCOPED_TRACE(refusal.name);
    auto [token, seed] = server.StartRun();
    ASSERT_EQ(seed, 7u);
    Reply reply = server.Post("/runs", refusal.body(token, honest));
    EXPECT_EQ(reply.status, refusal.status);
    // The default is true, so an answer that lacks the field fails the check too.
    EXPECT_EQ(reply.body.value("accepted", true), false);
    EXPECT_EQ(reply.body.value("reason", ""), refusal.reason);
    EXPECT_TRUE(server.store().AllRuns().empty());
  }
  // Still serving: the honest run on a fresh token stands, with the score its replay produces.
  auto [token, seed] = server.StartRun();
  Reply reply = server.Post("/runs", ServerHarness::Body(token, "Ace Driver", honest.replay, {{"score", honest.score}}));
  ASSERT_EQ(reply.status, 200) << reply.body.dump();
  EXPECT_EQ(reply.body["score"], honest.score);
  EXPECT_EQ(reply.body["rank"], 1);
  // Asserted rather than expected, because the next line reads the first element.
  ASSERT_EQ(server.store().AllRuns().size(), 1u);
  EXPECT_EQ(server.store().AllRuns()[0].name, "Ace Driver");
}

class Tokens : public ServerTest {};

TEST_P(Tokens, AreSpentOnceExpireAndCountTheirTries) {
  ServerHarness server(GetParam(), dir_);
  const Recording& honest = Recorded(7);
  auto [token, seed] = server.StartRun();
  std::string body = ServerHarness::Body(token, "Ace", honest.replay);
  EXPECT_EQ(server.Post("/runs", body).status, 200);
  Reply again = server.Post("/runs", body);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.body["reason"], "token_used");

  auto [waiting, seedToo] = server.StartRun();
  // Moves the server's clock by 10,800 seconds without waiting. The token started above is now too
  // old, while the one started below begins at the new time.
  server.now += 3 * 60 * 60;
  Reply late = server.Post("/runs", ServerHarness::Body(waiting, "Ace", honest.replay));
  EXPECT_EQ(late.status, 410);
  EXPECT_EQ(late.body["reason"], "token_expired");

  // Three tries per token: a fourth is refused even when it is honest.
  auto [tried, seedThree] = server.StartRun();
  // A claimed score of 1 gets these refused without spending the token, yet each counts as a try.
  // The fourth is honest, so only the count can refuse it.
  for (int i = 0; i < 3; ++i) server.Post("/runs", ServerHarness::Body(tried, "Ace", honest.replay, {{"score", 1}}));
  Reply fourth = server.Post("/runs", ServerHarness::Body(tried, "Ace", honest.replay));
  EXPECT_EQ(fourth.status, 429);
  EXPECT_EQ(fourth.body["reason"], "rate_limited");
  EXPECT_EQ(server.store().AllRuns().size(), 1u);
}

TEST_P(Tokens, RacingSubmissionsOfOneRunStoreItOnce) {
  // Eight submissions share one token, so the limit on tries is raised well above eight; otherwise
  // some would be refused for their number and not because the token is used.
  ServerHarness server(GetParam(), dir_, [](ServerConfig& config) { config.attemptsPerToken = 100; });
  auto [token, seed] = server.StartRun();
  std::string body = ServerHarness::Body(token, "Ace", Recorded(7).replay);
  std::vector<std::future<Reply>> replies;
  // Each call gets its own thread and borrows `server` and `body`. Both are declared before
  // `replies`, so they outlive the futures, whose destructors wait for their threads.
  for (int i = 0; i < 8; ++i) replies.push_back(std::async(std::launch::async, [&] { return server.Post("/runs", body); }));
  int accepted = 0, used = 0;
  for (auto& reply : replies) {
    Reply r = reply.get();
    accepted += r.status == 200;
    used += r.status == 409 && r.body["reason"] == "token_used";
  }
  // One and seven add up to the eight sent, so no reply was an error of another kind or a missing
  // answer.
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(used, 7);
  EXPECT_EQ(server.store().AllRuns().size(), 1u);
}

class Limits : public ServerTest {};

// Sends the head of a request that announces `length` bytes of body and a little of it; the answer.
std::string AnnounceBody(int port, size_t length) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::string head = "POST /runs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string(length) + "\r\n\r\n" + std::string(64 * 1024, ' ');
  // The server may refuse and close while this is still sending; without MSG_NOSIGNAL the
  // resulting SIGPIPE would end the test program.
  send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  timeval wait{10, 0};
  // After ten seconds without data recv returns -1, which ends the loop below with whatever has
  // arrived.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // Until the answer's head and its body are in: the server need not close the connection.
  auto complete = [&answer] {
    size_t head = answer.find("\r\n\r\n");
    std::smatch length;
    if (head == std::string::npos || !std::regex_search(answer, length, std::regex("Content-Length: ([0-9]+)")))
      return false;
    // The 4 is the blank line's "\r\n\r\n": with the head ending at 150 and a length of 40, the
    // answer is complete at 194 bytes.
    return answer.size() >= head + 4 + std::stoul(length[1]);
  };
  for (ssize_t got; !complete() && (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(got));
  close(fd);
  return answer;
}

TEST_P(Limits, BodiesFramesAndAddressesHaveTheirLimits) {
  ServerHarness server(GetParam(), dir_, [](ServerConfig& config) {
    config.perMinute = 4;
    config.maxFrames = 100;
  });
  // 100u << 20 is 104,857,600 bytes, announced but not sent.
  std::string answer = AnnounceBody(server.port(), 100u << 20);
  EXPECT_NE(answer.find(" 413 "), std::string::npos) << answer.substr(0, 200);
  EXPECT_NE(answer.find("\"too_large\""), std::string::npos);

  auto [token, seed] = server.StartRun();
  Reply longRun = server.Post("/runs", ServerHarness::Body(token, "Ace", Recorded(7).replay));
  EXPECT_EQ(longRun.status, 413);
  EXPECT_EQ(longRun.body["reason"], "too_large");

  // Four submissions a minute from one address (the long run was the first; the library refused the
  // 100 MB one before it counted); the next minute starts afresh.
  for (int i = 0; i < 3; ++i) server.Post("/runs", "{}");
  // The long run and three empty bodies make four, so this fifth is over the limit. Malformed and
  // refused submissions count as well.
  EXPECT_EQ(server.Post("/runs", "{}").body["reason"], "rate_limited");
  server.now += 60;
  // The reason is "malformed" again, which shows that the request got past the rate limit and had
  // its body looked at.
  EXPECT_EQ(server.Post("/runs", "{}").body["reason"], "malformed");
  EXPECT_TRUE(server.store().AllRuns().empty());
}

// Backends() reads the environment when the tests are registered, so VELKARO_TEST_POSTGRES must be
// set before the program starts. Without it the PostgreSQL variants do not exist, rather than
// being skipped.
INSTANTIATE_TEST_SUITE_P(Backends, Refusals, ::testing::ValuesIn(Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, Tokens, ::testing::ValuesIn(Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, Limits, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
