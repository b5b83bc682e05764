// A purchase survives a kill: the unlock and the new balance land together at the end of the frame
// in which the car was bought, or not at all.
#include "MenuTest.h"

#include "app/PrefsCommitSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiButton.h"
#include "game/menus/VKShop.h"

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::Prefs;

class PurchaseKillTest : public menus_test::MenuTest {
protected:
  PurchaseKillTest() {
    folder_ = std::filesystem::path(testing::TempDir()) / ("purchase-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~PurchaseKillTest() override { std::filesystem::remove_all(folder_); }

  // Forks a program that buys the second car (price 250 with 250 coins) and runs the frame that
  // commits it; tells the parent through `ready` once that frame is over, then waits to be killed.
  pid_t BuyInChild(const std::filesystem::path& store, int ready) {
    pid_t child = fork();
    if (child != 0) return child;
    platform::InstallPrefs(platform::PreferenceStore::Open(store));
    Prefs().SetInt("Money", 250);
    Prefs().Commit();
    platform::app::PrefsCommitSystem commit;
    engine().AddSystem(&commit);
    if (!engine().scenes().LoadNow("Shop")) _exit(3);
    Frames(1);
    Get<platform::ui::UiButton>("Next").Click();
    Get<platform::ui::UiButton>("Select").Click();
    Frames(1);
    char done = 1;
    if (write(ready, &done, 1) != 1) _exit(4);
    for (;;) pause();
  }

  // The store as a fresh start of the program finds it.
  std::pair<int, int> Reopen(const std::filesystem::path& store) {
    auto reopened = platform::PreferenceStore::Open(store);
    return {reopened->GetInt("CarB copy", 0), reopened->GetInt("Money", -1)};
  }

  std::filesystem::path folder_;
};

TEST_F(PurchaseKillTest, KilledRightAfterThePurchaseFrameKeepsBothTheCarAndTheBalance) {
  std::filesystem::path store = folder_ / "after.sqlite";
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  pid_t child = BuyInChild(store, pipe_[1]);
  char done = 0;
  ASSERT_EQ(read(pipe_[0], &done, 1), 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(pipe_[0]);
  close(pipe_[1]);
  EXPECT_EQ(Reopen(store), std::make_pair(1, 0));
}

TEST_F(PurchaseKillTest, KilledAtAnyMomentLeavesTheCarAndTheBalanceTogether) {
  std::mt19937 random(7);
  for (int run = 0; run < 20; ++run) {
    std::filesystem::path store = folder_ / ("any-" + std::to_string(run) + ".sqlite");
    int pipe_[2];
    ASSERT_EQ(pipe(pipe_), 0);
    pid_t child = BuyInChild(store, pipe_[1]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipe_[0]);
    close(pipe_[1]);
    auto [owned, money] = Reopen(store);
    SCOPED_TRACE(run);
    EXPECT_TRUE((owned == 1 && money == 0) || (owned == 0 && (money == 250 || money == -1)))
        << "owned " << owned << ", money " << money;
  }
}

}  // namespace
