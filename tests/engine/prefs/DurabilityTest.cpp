// A child process commits a purchase every frame and is killed at random moments; after every kill the
// store must hold whole frames only and never fall behind a frame the child saw committed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

#include <chrono>
#include <random>
#include <thread>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform {
namespace {

using prefs_test::LogLineCapture;
using prefs_test::TempDir;

constexpr int kKills = 200;
constexpr int kMaxDelayUs = 25000;  // upper bound of the random wait before each kill, in microseconds
constexpr int kStartBalance = 1000000;

int BalanceAfter(int frame) { return kStartBalance - 7 * frame; }
std::string CarKey(int frame) { return "Car_" + std::to_string(frame); }

// The last whole frame in the store, or -1 (with a failure reported) when the store holds a torn frame.
int StoredFrame(const PreferenceStore& store) {
  if (!store.HasKey("Money")) {
    EXPECT_EQ(store.List().size(), 0u) << "cars without a balance";
    return store.List().empty() ? 0 : -1;
  }
  int spent = kStartBalance - store.GetInt("Money");
  int frame = spent / 7;
  bool whole = spent % 7 == 0 && store.GetInt(CarKey(frame)) == 1 && !store.HasKey(CarKey(frame + 1)) &&
               store.List().size() == static_cast<size_t>(frame) + 1;
  EXPECT_TRUE(whole) << "balance " << store.GetInt("Money") << " does not match the cars bought";
  return whole ? frame : -1;
}

constexpr int kOpened = -1;  // reported once the child has opened the store

// The child: continues from the stored frame and reports kOpened, then each committed frame number,
// through `report`.
[[noreturn]] void BuyCarsUntilKilled(const std::filesystem::path& file, int report) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto store = PreferenceStore::Open(file);
  if (write(report, &kOpened, sizeof kOpened) != sizeof kOpened) _exit(4);
  int frame = store->HasKey("Money") ? (kStartBalance - store->GetInt("Money")) / 7 : 0;
  for (int step = 0; step < 1000000; ++step) {
    ++frame;
    store->SetInt(CarKey(frame), 1);
    store->SetInt("Money", BalanceAfter(frame));
    if (!store->Commit()) _exit(3);
    if (write(report, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
  _exit(5);
}

// Reads every frame number the child reported; the latest, or `fallback` when it reported none.
int LastReported(int report, int fallback) {
  int frame = 0;
  int last = fallback;
  while (read(report, &frame, sizeof frame) == sizeof frame) {
    if (frame != kOpened) last = frame;
  }
  return last;
}

// Blocks until the child has opened the store (or died trying).
void AwaitOpened(int report) {
  int first = 0;
  if (read(report, &first, sizeof first) == sizeof first) {
    EXPECT_EQ(first, kOpened);
  }
}

TEST(DurabilityTest, AKilledWriterLeavesWholeFramesAndNeverLosesACommittedOne) {
  LogLineCapture log;
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, kMaxDelayUs);

  int stored = 0;
  int runsThatCommitted = 0;
  int runsKilledAfterOpening = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      BuyCarsUntilKilled(file, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // Every other kill waits for the store to be open, so that on a loaded machine enough kills still
    // land between commits; the others may land while the store opens and recovers.
    const bool afterOpening = kill % 2 == 0;
    if (afterOpening) {
      AwaitOpened(pipeEnds[0]);
      ++runsKilledAfterOpening;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself with code " << WEXITSTATUS(status);
    int reported = LastReported(pipeEnds[0], stored);
    close(pipeEnds[0]);
    runsThatCommitted += reported > stored;

    int frame = StoredFrame(*PreferenceStore::Open(file));
    ASSERT_GE(frame, 0) << "after kill " << kill;
    ASSERT_GE(frame, reported) << "a frame the child saw committed was lost (kill " << kill << ")";
    ASSERT_LE(frame, reported + 1) << "frames appeared that the child never wrote (kill " << kill << ")";
    stored = frame;
  }
  EXPECT_GT(runsThatCommitted, runsKilledAfterOpening / 4) << "too few runs got as far as a commit to test anything";
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

}  // namespace
}  // namespace platform
