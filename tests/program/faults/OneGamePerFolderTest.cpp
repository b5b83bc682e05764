// Two copies of the game on one data folder, and a store another program holds locked as the game starts,
// with the real program in child processes. A second copy is refused before it reads or writes anything;
// a locked store is saved once it is free, and what cannot be saved is said; no coins are made or lost.
#include "ProgramRun.h"

#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

namespace {

using faults_test::BackgroundGame;
using faults_test::Disk;
using faults_test::ProgramOutput;
using faults_test::RunGame;
using faults_test::RunProgram;

const std::vector<std::string> kAutoplay = {"--headless", "--autoplay", "--seconds", "60", "--seed", "7"};

int CoinsOf(const ProgramOutput& run) {
  std::smatch found;
  std::string text = run.Text();
  return std::regex_search(text, found, std::regex(R"(run: .*coins=(\d+))")) ? std::stoi(found[1]) : -1;
}

class OneGamePerFolderTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(Prefs({"set", "Money", "777"}).exitCode, 0); }

  ProgramOutput Prefs(const std::vector<std::string>& words) {
    std::vector<std::string> args = {"prefs", "--data-dir", dir_.path().string()};
    args.insert(args.end(), words.begin(), words.end());
    return RunProgram(args, [] { return true; });
  }
  std::string StoredMoney() {
    ProgramOutput get = Prefs({"get", "Money"});
    return get.lines.empty() ? "" : get.lines[0];
  }

  prefs_test::TempDir dir_;
};

TEST_F(OneGamePerFolderTest, ASecondCopyIsRefusedBeforeItReadsOrWritesAnything) {
  // The first copy opens its log once it holds the folder, and is then held where it is, a game in play.
  BackgroundGame first({"--headless", "--frames", "20000"}, dir_.path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(dir_ / "velkaro.log") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  first.Pause();

  ProgramOutput second = RunGame(kAutoplay, dir_.path(), Disk::Writable);
  EXPECT_EQ(second.exitCode, 1) << second.Text();
  EXPECT_EQ(second.Count("another copy of the game (or a prefs command) is using the data folder"), 1)
      << second.Text();
  EXPECT_EQ(second.Count("run: "), 0) << "it never plays from the balance the first copy holds";
  ProgramOutput set = Prefs({"set", "Money", "999999"});
  EXPECT_EQ(set.exitCode, 1) << set.Text();

  first.Resume();
  ProgramOutput firstRun = first.Finish();
  ASSERT_EQ(firstRun.exitCode, 0) << "the first copy ran to its end under the others\n" << firstRun.Text();
  EXPECT_EQ(StoredMoney(), "777");
  EXPECT_EQ(prefs_test::ReadBytes(dir_ / "velkaro.log").find("run: "), std::string::npos)
      << "the second copy wrote nothing to the log";
}

TEST_F(OneGamePerFolderTest, AStoreLockedAsTheGameStartsIsSavedOnceItIsFree) {
  ProgramOutput run;
  {
    prefs_test::StoreLock other(dir_ / "prefs.sqlite");
    ASSERT_TRUE(other.held());
    BackgroundGame game(kAutoplay, dir_.path());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    other.Release();
    run = game.Finish();
  }
  ASSERT_EQ(run.exitCode, 0) << run.Text();
  EXPECT_EQ(run.Count("is locked by another program"), 1) << run.Text();
  EXPECT_EQ(run.Count("is free again"), 1) << run.Text();
  EXPECT_EQ(run.Count("could not be saved"), 0) << run.Text();
  EXPECT_GT(CoinsOf(run), 777) << "the run starts from the balance read past the lock\n" << run.Text();
  EXPECT_EQ(StoredMoney(), std::to_string(CoinsOf(run)));
}

TEST_F(OneGamePerFolderTest, AStoreLockedForTheWholeRunLeavesItAsItWasAndSaysSo) {
  prefs_test::StoreLock other(dir_ / "prefs.sqlite");
  ASSERT_TRUE(other.held());
  ProgramOutput run = RunGame(kAutoplay, dir_.path(), Disk::Writable);
  other.Release();
  EXPECT_EQ(run.Count("could not be saved"), 1) << run.Text();
  EXPECT_EQ(StoredMoney(), "777");
}

}  // namespace
