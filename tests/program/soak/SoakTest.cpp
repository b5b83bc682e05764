// Five minutes of game time in one session: runs end in death and restart from the game-over screen, with
// the live objects and resident memory printed every minute. Checks counts and growth, never timing.
#include "soak/SoakRun.h"

#include "support/EngineTest.h"

#include <cstdio>

namespace {

constexpr float kMinutes = 5;
// Beside its items and obstacles, a run holds its scene, the cars chasing and the effects in flight;
// twenty cars of twenty objects is far more than a run reaches.
constexpr size_t kRunObjects = 20 * 20;
constexpr long kGrowthBytes = 2 << 20;  // resident memory allowed to grow after the first minute

// The address sanitizer holds freed memory back, so resident memory grows by design; gcc and clang
// announce it differently.
#if defined(__SANITIZE_ADDRESS__)
#define VELKARO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKARO_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VELKARO_ADDRESS_SANITIZER
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(Soak, RunsRestartForMinutesWithoutGrowingBeyondWhatTheGameKeeps) {
  velkaro_test::LogCapture quiet;
  int errors = 0;
  int listener = platform::log::AddListener([&](std::string_view level, std::string_view) { errors += level == "error"; });
  velkaro_soak::SoakSettings settings;
  settings.minutes = kMinutes;
  settings.onMinute = [](const velkaro_soak::SoakMinute& m) {
    std::printf("soak minute %d: live objects %zu (items and obstacles %zu), resident %ld KiB, runs %d\n", m.minute,
                m.liveObjects, m.keptByDesign, m.rssBytes / 1024, m.runsStarted);
  };
  velkaro_soak::SoakReport report = velkaro_soak::RunSoak(settings);
  platform::log::RemoveListener(listener);

  ASSERT_EQ(report.minutes.size(), size_t(kMinutes));
  EXPECT_GE(report.deaths, 3) << "runs end in death and restart";
  EXPECT_GE(report.runsStarted, report.deaths);
  // The music is kept across loads from the first restart on; after that every fresh scene starts the same,
  // so nothing of an earlier run stays behind.
  ASSERT_GE(report.liveAtSceneStart.size(), 2u);
  for (size_t i = 1; i < report.liveAtSceneStart.size(); ++i) {
    EXPECT_EQ(report.liveAtSceneStart[i], report.liveAtSceneStart[1]) << "scene " << i;
  }
  for (const velkaro_soak::SoakMinute& minute : report.minutes) {
    EXPECT_LE(minute.liveObjects - minute.keptByDesign, report.liveAtSceneStart[1] + kRunObjects)
        << "minute " << minute.minute;
  }
  if (!kAddressSanitizer) {
    EXPECT_LE(report.minutes.back().rssBytes - report.minutes.front().rssBytes, kGrowthBytes);
  }
  EXPECT_EQ(errors, 0) << "no load or store failed";
}

}  // namespace
