#include "engine/render/SlowFrames.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using platform::render::SlowFrames;

constexpr double kVsync = 1000.0 / 60.0;

// Frame lengths from runs of (length in ms, how many), the whole pattern `repeats` times over.
std::vector<double> Frames(std::vector<std::pair<double, int>> runs, int repeats) {
  std::vector<double> frames;
  for (int r = 0; r < repeats; ++r) {
    for (const auto& [ms, count] : runs) frames.insert(frames.end(), size_t(count), ms);
  }
  return frames;
}

// The frame (1-based) at which the watch first reports a run; 0 when it never does.
int FirstRun(const std::vector<double>& frames) {
  SlowFrames watch;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (watch.Note(frames[i])) return int(i) + 1;
  }
  return 0;
}

// How devices pace their frames: steady, or snapped to the display's rate (a late frame waits a whole
// refresh), with hitches and a start that are not a slow device.
TEST(SlowFrames, OnlyASustainedSlowRateMakesARun) {
  const struct {
    const char* name;
    std::vector<double> frames;
    int firstRun;
  } kPacings[] = {
      {"steady 60 Hz", Frames({{kVsync, 1}}, 600), 0},
      {"55 fps snapped to 60 Hz", Frames({{kVsync, 10}, {2 * kVsync, 1}}, 60), 0},
      {"steady 45 fps", Frames({{22.2, 1}}, 100), SlowFrames::kSettle + 12},
      {"45 fps snapped to 60 Hz", Frames({{kVsync, 2}, {2 * kVsync, 1}}, 100), SlowFrames::kSettle + 36},
      {"a slow start, then 60 Hz", Frames({{50, 60}, {kVsync, 600}}, 1), 0},
      {"a scene load and the page coming back", Frames({{kVsync, 30}, {400, 1}, {2500, 1}}, 20), 0},
      {"eleven slow frames, then fast", Frames({{22, 11}, {kVsync, 49}}, 20), 0},
  };
  for (const auto& pacing : kPacings) EXPECT_EQ(FirstRun(pacing.frames), pacing.firstRun) << pacing.name;
}

}  // namespace
