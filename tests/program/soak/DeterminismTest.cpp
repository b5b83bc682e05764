// A seeded headless session is reproducible bit for bit: neither other threads taking the cores nor a heap
// laid out differently (other addresses, other reuse) may change what the cars do or what the scene holds.
#include "soak/SoakRun.h"

#include "support/EngineTest.h"

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr float kMinutes = 3;  // several deaths and restarts
constexpr int kBusyThreads = 2;

// Threads that take CPU and churn the shared heap until destroyed, plus blocks of odd sizes held for the
// whole session, so that the session's allocations land elsewhere than in a quiet process.
class BusyProcess {
public:
  BusyProcess() {
    std::mt19937 random(99);
    for (int i = 0; i < 5000; ++i) held_.push_back(std::make_unique<char[]>(1 + random() % 3000));
    for (int i = 0; i < kBusyThreads; ++i) {
      threads_.emplace_back([this, i] {
        std::mt19937 churn{uint32_t(i)};
        std::vector<std::unique_ptr<char[]>> blocks(64);
        while (!stop_) blocks[churn() % blocks.size()] = std::make_unique<char[]>(1 + churn() % 5000);
      });
    }
  }
  ~BusyProcess() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

private:
  std::atomic<bool> stop_ = false;
  std::vector<std::unique_ptr<char[]>> held_;
  std::vector<std::thread> threads_;
};

velkaro_soak::SoakReport Session() {
  velkaro_soak::SoakSettings settings;
  settings.minutes = kMinutes;
  return velkaro_soak::RunSoak(settings);
}

TEST(Determinism, ASeededSessionIsTheSameUnderOtherThreadsAndAnotherHeap) {
  velkaro_test::LogCapture quiet;
  velkaro_soak::SoakReport quietRun = Session();
  velkaro_soak::SoakReport busyRun;
  {
    BusyProcess busy;
    busyRun = Session();
  }
  ASSERT_EQ(quietRun.minutes.size(), size_t(kMinutes));
  ASSERT_EQ(busyRun.minutes.size(), quietRun.minutes.size());
  EXPECT_GE(quietRun.deaths, 1) << "the session goes through a restart";
  for (size_t i = 0; i < quietRun.minutes.size(); ++i) {
    const velkaro_soak::SoakMinute& a = quietRun.minutes[i];
    const velkaro_soak::SoakMinute& b = busyRun.minutes[i];
    EXPECT_EQ(a.digest, b.digest) << "minute " << a.minute;
    EXPECT_EQ(a.liveObjects, b.liveObjects) << "minute " << a.minute;
    EXPECT_EQ(a.runsStarted, b.runsStarted) << "minute " << a.minute;
    if (i > 0) {
      EXPECT_NE(a.digest, quietRun.minutes[i - 1].digest) << "the digest follows the cars";
    }
  }
  EXPECT_EQ(busyRun.liveAtSceneStart, quietRun.liveAtSceneStart);
}

}  // namespace
