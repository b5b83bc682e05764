// The long soak: 30 minutes of game time (or the minutes given as the first argument) in one session of
// runs that die and restart, timed in main-thread CPU time. Prints `name: value` lines: the live objects,
// those of the items and obstacles kept by design, and resident memory at every minute; the runs; the
// growth of resident memory after the first minute and in the second half; and the frame cost of the last
// five minutes over the first five at equal live counts (goal: at most 1.1; a shorter session compares
// its first and last thirds).
#include "soak/Measures.h"
#include "soak/SoakRun.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultMinutes = 30;
constexpr double kComparedMinutes = 5;  // at the start and at the end, or a third of a shorter session
constexpr size_t kBucketObjects = 25;  // frames compare within buckets of this many live objects
constexpr size_t kFewestFrames = 60;   // per bucket and period, for a bucket to count

// Each frame's CPU cost, by the live objects at its start, for the first and the last minutes.
class FrameCosts final : public platform::FrameObserver {
public:
  explicit FrameCosts(double minutes) : minutes_(minutes), compared_(std::min(kComparedMinutes, minutes / 3)) {}

  void FrameBegan() override {
    began_ = velkaro_soak::ThreadCpuSeconds();
    live_ = platform::GetWorld().liveObjects();
  }
  void PhaseEnded(platform::FramePhase phase) override {
    if (phase != platform::FramePhase::EndOfFrame) return;
    double minute = platform::GetClock().time() / 60;
    std::map<size_t, std::vector<double>>* period = minute < compared_              ? &first
                                                    : minute >= minutes_ - compared_ ? &last
                                                                                     : nullptr;
    if (period) (*period)[live_ / kBucketObjects].push_back(velkaro_soak::ThreadCpuSeconds() - began_);
  }

  std::map<size_t, std::vector<double>> first, last;

private:
  double minutes_;
  double compared_;  // minutes
  double began_ = 0;
  size_t live_ = 0;
};

// The median over the live-count buckets both periods fill of the last period's median cost over the first's.
double EndOverStart(const FrameCosts& costs) {
  std::vector<double> ratios;
  for (const auto& [bucket, early] : costs.first) {
    auto late = costs.last.find(bucket);
    if (late == costs.last.end() || early.size() < kFewestFrames || late->second.size() < kFewestFrames) continue;
    ratios.push_back(velkaro_soak::Median(late->second) / velkaro_soak::Median(early));
  }
  return ratios.empty() ? 0 : velkaro_soak::Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  float minutes = argc > 1 ? std::strtof(argv[1], nullptr) : kDefaultMinutes;
  platform::log::SetConsole(false);
  FrameCosts costs(minutes);
  velkaro_soak::SoakSettings settings;
  settings.minutes = minutes;
  settings.observer = &costs;
  settings.onMinute = [](const velkaro_soak::SoakMinute& m) {
    std::printf("minute_%02d_live_objects: %zu\n", m.minute, m.liveObjects);
    std::printf("minute_%02d_items_and_obstacles_objects: %zu\n", m.minute, m.keptByDesign);
    std::printf("minute_%02d_resident_kib: %ld\n", m.minute, m.rssBytes / 1024);
  };
  velkaro_soak::SoakReport report = velkaro_soak::RunSoak(settings);
  if (report.minutes.empty()) return 1;
  std::printf("runs: %d\n", report.runsStarted);
  std::printf("deaths: %d\n", report.deaths);
  // From the first restart on, the music kept across loads is part of every fresh scene.
  const std::vector<size_t>& starts = report.liveAtSceneStart;
  std::printf("scene_start_objects_second: %zu\n", starts[std::min<size_t>(1, starts.size() - 1)]);
  std::printf("scene_start_objects_last: %zu\n", starts.back());
  const auto& at = report.minutes;
  std::printf("resident_growth_after_first_minute_kib: %ld\n", (at.back().rssBytes - at.front().rssBytes) / 1024);
  std::printf("resident_growth_second_half_kib: %ld\n", (at.back().rssBytes - at[at.size() / 2].rssBytes) / 1024);
  std::printf("frame_cost_end_over_start: %.3f\n", EndOverStart(costs));
  return 0;
}
