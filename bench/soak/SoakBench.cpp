// The long soak: 30 minutes of game time (or the minutes given as the first argument) in one session of
// runs that die and restart, timed in main-thread CPU time. Prints `name: value` lines: the live objects,
// those of the items and obstacles kept by design, and resident memory at every minute; the runs; the
// growth of resident memory after the first minute and in the second half; and the frame cost of the last
// five minutes over the first five at equal live counts (goal: at most 1.1).
#include "soak/SoakRun.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultMinutes = 30;
constexpr float kComparedMinutes = 5;  // at the start and at the end
constexpr size_t kBucketObjects = 25;  // frames compare within buckets of this many live objects
constexpr size_t kFewestFrames = 60;   // per bucket and period, for a bucket to count

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Each frame's CPU cost, by the live objects at its start, for the first and the last minutes.
class FrameCosts final : public platform::FrameObserver {
public:
  explicit FrameCosts(double minutes) : minutes_(minutes) {}

  void FrameBegan() override {
    began_ = CpuSeconds();
    live_ = platform::GetWorld().liveObjects();
  }
  void PhaseEnded(platform::FramePhase phase) override {
    if (phase != platform::FramePhase::EndOfFrame) return;
    double minute = platform::GetClock().time() / 60;
    std::map<size_t, std::vector<double>>* period = minute < kComparedMinutes               ? &first
                                                    : minute >= minutes_ - kComparedMinutes ? &last
                                                                                            : nullptr;
    if (period) (*period)[live_ / kBucketObjects].push_back(CpuSeconds() - began_);
  }

  std::map<size_t, std::vector<double>> first, last;

private:
  double minutes_;
  double began_ = 0;
  size_t live_ = 0;
};

// The median over the live-count buckets both periods fill of the last period's median cost over the first's.
double EndOverStart(const FrameCosts& costs) {
  std::vector<double> ratios;
  for (const auto& [bucket, early] : costs.first) {
    auto late = costs.last.find(bucket);
    if (late == costs.last.end() || early.size() < kFewestFrames || late->second.size() < kFewestFrames) continue;
    ratios.push_back(Median(late->second) / Median(early));
  }
  return ratios.empty() ? 0 : Median(ratios);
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
    std::printf("soak_minute_%02d_live_objects: %zu\n", m.minute, m.liveObjects);
    std::printf("soak_minute_%02d_items_and_obstacles_objects: %zu\n", m.minute, m.keptByDesign);
    std::printf("soak_minute_%02d_resident_kib: %ld\n", m.minute, m.rssBytes / 1024);
  };
  velkaro_soak::SoakReport report = velkaro_soak::RunSoak(settings);
  if (report.minutes.empty()) return 1;
  std::printf("soak_runs: %d\n", report.runsStarted);
  std::printf("soak_deaths: %d\n", report.deaths);
  // From the first restart on, the music kept across loads is part of every fresh scene.
  std::printf("soak_scene_start_objects_second: %zu\n", report.liveAtSceneStart[std::min<size_t>(1, report.liveAtSceneStart.size() - 1)]);
  std::printf("soak_scene_start_objects_last: %zu\n", report.liveAtSceneStart.back());
  const auto& at = report.minutes;
  std::printf("soak_resident_growth_after_first_minute_kib: %ld\n", (at.back().rssBytes - at.front().rssBytes) / 1024);
  std::printf("soak_resident_growth_second_half_kib: %ld\n", (at.back().rssBytes - at[at.size() / 2].rssBytes) / 1024);
  std::printf("soak_frame_cost_end_over_start: %.3f\n", EndOverStart(costs));
  return 0;
}
