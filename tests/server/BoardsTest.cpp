// The boards: each player's best run, ranked, for today, this week or all time, of all cars or one,
// with a player's own line; read over HTTP from runs put in the store.
#include "ServerHarness.h"
#include "server/Secrets.h"

namespace server_test {
namespace {

using platform::server::RunRecord;

// Puts runs of chosen player, score, car and age straight into the store, then reads the boards
// back over HTTP and compares names and scores in order. The ages count back from the harness's
// clock, so that known runs fall on either side of the day's and the week's start. Both tests run
// once for each backend.
constexpr int64_t kHour = 3600, kDay = 86400;

class Boards : public ServerTest {
protected:
  // The counter gives each run a token hash of its own, issued before the run that spends it is
  // stored. Nothing is replayed here, so seed, frames and digest are mere fillers.
  void Put(const std::string& player, const std::string& name, int64_t score, int car, int64_t created) {
    std::string token = platform::server::Sha256Hex(std::to_string(++runs_));
    server_->store().IssueToken(token, 1, created, created + kHour);
    ASSERT_TRUE(server_->store().StoreRun({.tokenHash = token,
                                           .playerId = player,
                                           .name = name,
                                           .score = score,
                                           .car = car,
                                           .created = created,
                                           .seed = 1,
                                           .frames = 60,
                                           .digest = "0000000000000000"}));
  }
  // "name:score" of each line, in order.
  std::vector<std::string> Lines(const std::string& path) {
    Reply reply = server_->Get(path);
    EXPECT_EQ(reply.status, 200) << path << " " << reply.body.dump();
    std::vector<std::string> lines;
    int64_t rank = 0;
    for (const auto& entry : reply.body["entries"]) {
      // Ranks must count up from 1 without gaps or repeats.
      EXPECT_EQ(entry["rank"], ++rank);
      lines.push_back(entry["name"].get<std::string>() + ":" + std::to_string(entry["score"].get<int64_t>()));
    }
    return lines;
  }

  std::unique_ptr<ServerHarness> server_ = std::make_unique<ServerHarness>(GetParam(), dir_);
  int runs_ = 0;
};

TEST_P(Boards, RankEachPlayersBestInItsWindow) {
  // The windows follow the calendar, not a rolling span: the week began on Monday, so Sunday's run
  // is off the weekly board though only five days old.
  const int64_t now = server_->now;  // Friday 08:00 UTC
  Put("aaaa", "Old Best", 900, 0, now - 10 * kDay);
  Put("bbbb", "Weekly", 500, 1, now - 3 * kDay);  // Tuesday
  Put("bbbb", "Weekly", 450, 0, now - 2 * kDay);
  Put("cccc", "Today", 300, 1, now - kHour);
  Put("cccc", "Today", 350, 1, now - 2 * kHour);
  Put("dddd", "Tied Later", 300, 0, now - 30);
  Put("eeee", "Last Week", 800, 0, now - 5 * kDay);  // Sunday before

  EXPECT_EQ(Lines("/boards/all"),
            (std::vector<std::string>{"Old Best:900", "Last Week:800", "Weekly:500", "Today:350", "Tied Later:300"}));
  EXPECT_EQ(Lines("/boards/weekly"), (std::vector<std::string>{"Weekly:500", "Today:350", "Tied Later:300"}));
  EXPECT_EQ(Lines("/boards/daily"), (std::vector<std::string>{"Today:350", "Tied Later:300"}));
  // The car is filtered before the best is picked: bbbb's best is 500 with car 1, yet this board
  // shows their 450 with car 0.
  EXPECT_EQ(Lines("/boards/all?car=0"),
            (std::vector<std::string>{"Old Best:900", "Last Week:800", "Weekly:450", "Tied Later:300"}));
  EXPECT_EQ(Lines("/boards/all?car=1&limit=1"), (std::vector<std::string>{"Weekly:500"}));

  // The player's own line does not depend on the limit: the page holds one entry, yet cccc is
  // found at rank 2.
  Reply own = server_->Get("/boards/weekly?around=cccc&limit=1");
  EXPECT_EQ(own.body["entries"].size(), 1u);
  EXPECT_EQ(own.body["player"]["rank"], 2);
  EXPECT_EQ(own.body["player"]["score"], 350);
  EXPECT_EQ(own.body["player"]["date"], "2027-01-15T06:00:00Z");
  EXPECT_TRUE(server_->Get("/boards/daily?around=eeee").body["player"].is_null());
}

TEST_P(Boards, RefuseQueriesTheyCannotRead) {
  // Limits of 0 and 101 are refused, not clamped, and a car that merely starts with a digit is no
  // number.
  for (const char* path : {"/boards/monthly", "/boards/all?car=-1", "/boards/all?car=x", "/boards/all?limit=0",
                           "/boards/all?limit=101", "/boards/all?car=1%27%20OR%20true"}) {
    Reply reply = server_->Get(path);
    EXPECT_GE(reply.status, 400) << path;
    EXPECT_EQ(reply.body["reason"], "malformed") << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Boards, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace server_test
