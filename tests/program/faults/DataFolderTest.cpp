// The data folder turns read-only or full between launches of the program: the game still runs its menus
// and a run, says once per file that it cannot write, and what earlier launches wrote stays as it was.
#include "ProgramRun.h"

#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

using faults_test::Disk;
using faults_test::ProgramOutput;
using faults_test::RunGame;

const std::vector<std::string> kDataFiles = {"prefs.sqlite", "velkaro.log", "analytics.jsonl", "publisher.jsonl",
                                             "notifications.json"};
const std::vector<std::string> kAutoplay = {"--headless", "--autoplay", "--seconds", "10"};

// The launch scene with an input script from the fixtures.
std::vector<std::string> Launch(const std::string& script) {
  return {"--headless", "--scene", "Launch", "--input-script", std::string(VELKARO_TEST_FIXTURES) + "/scripts/" + script};
}

int CoinsOf(const ProgramOutput& run) {
  std::smatch found;
  std::string text = run.Text();
  return std::regex_search(text, found, std::regex(R"(run: .*coins=(\d+))")) ? std::stoi(found[1]) : -1;
}

class DataFolderTest : public ::testing::TestWithParam<Disk> {
protected:
  // Launches on a good disk leave every file the game writes: the consent answer, then the menus with a
  // rewarded video and the ad demo's analytics (with the developer's menu on), then a run.
  void SetUp() override {
    prefs_test::WriteBytes(dir_ / "ads.json", R"({"initSeconds": 0, "loadSeconds": 0, "rewardedSeconds": 0})");
    // The ad demo, whose analytics event is the game's one, is a developer's button on the menu.
    ASSERT_EQ(RunGame({"prefs", "set", "DeveloperMenu", "1"}, dir_.path(), Disk::Writable).exitCode, 0);
    for (const auto& args : {Launch("consent.txt"), Launch("menus.txt")}) {
      ProgramOutput launch = RunGame(args, dir_.path(), Disk::Writable);
      ASSERT_EQ(launch.exitCode, 0) << launch.Text();
    }
    ProgramOutput run = RunGame(kAutoplay, dir_.path(), Disk::Writable);
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    storedCoins_ = CoinsOf(run);
    for (const std::string& file : kDataFiles) {
      ASSERT_TRUE(std::filesystem::exists(dir_ / file)) << file;
      before_[file] = prefs_test::ReadBytes(dir_ / file);
    }
  }

  prefs_test::TempDir dir_;
  std::map<std::string, std::string> before_;
  int storedCoins_ = 0;
};

TEST_P(DataFolderTest, TheGameRunsOnSaysSoOnceAndKeepsWhatWasWritten) {
  Disk disk = GetParam();
  if (disk == Disk::ReadOnly) {
    // Anyone may read the folder and its files; nobody may write.
    using std::filesystem::perms;
    std::filesystem::permissions(dir_.path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                                  perms::group_exec | perms::others_read | perms::others_exec);
  }
  ProgramOutput menus = RunGame(Launch("menus.txt"), dir_.path(), disk);
  if (menus.exitCode == faults_test::kCannotSetUp) GTEST_SKIP() << "cannot make the folder read-only for this user";
  ProgramOutput run = RunGame(kAutoplay, dir_.path(), disk);

  ASSERT_EQ(menus.exitCode, 0) << menus.Text();
  EXPECT_EQ(menus.Count("Analytics: level_completed_1_1"), 2) << "the stored consent is read and the demo goes on";
  ASSERT_EQ(run.exitCode, 0) << run.Text();
  EXPECT_EQ(run.Count("run: score="), 1) << "the run plays to its end";
  EXPECT_GT(CoinsOf(run), storedCoins_) << "the run starts from the stored balance and adds to it in memory";

  // Each file that cannot be written is named once per launch, however often the game writes to it; the
  // reminder's two operations (cancel, schedule) each say so.
  struct Complaint {
    const char* marker;
    int inMenus;
    int inRun;
  };
  for (const Complaint& c : {Complaint{"prefs.sqlite", 1, 1}, Complaint{"log file", 1, 1},
                             Complaint{"analytics.jsonl", 1, 0}, Complaint{"publisher.jsonl", 0, 1},
                             Complaint{"notifications.json", 2, 0}}) {
    EXPECT_EQ(menus.Count(c.marker), c.inMenus) << c.marker << "\n" << menus.Text();
    EXPECT_EQ(run.Count(c.marker), c.inRun) << c.marker << "\n" << run.Text();
  }

  for (const std::string& file : kDataFiles) EXPECT_EQ(prefs_test::ReadBytes(dir_ / file), before_[file]) << file;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_NE(entry.path().extension(), ".tmp") << "a half-written file is left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, DataFolderTest, ::testing::Values(Disk::ReadOnly, Disk::Full),
                         [](const auto& info) { return info.param == Disk::ReadOnly ? "ReadOnly" : "Full"; });

}  // namespace
