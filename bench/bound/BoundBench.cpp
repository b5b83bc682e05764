// The purpose-built lower bound on its own (see BoundLoad.h), its loads interleaved round by round: the full
// load on one thread (thread CPU time), with and without particles; an eighth of it at the same density (an
// eighth of the area); the full load on two threads (wall time and the process's CPU time). Prints
// `name: value` lines.
//   bench_bound                 measures
//   bench_bound --check [cars items particles]
//                               checks the grids against brute force and two threads against one; exit 1 on
//                               any difference
#include "bound/BoundCheck.h"
#include "bound/BoundLoad.h"
#include "flat/FlatLayout.h"
#include "soak/Measures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using velkaro_bound::BoundLoad;
using velkaro_soak::Median;
using velkaro_soak::ProcessCpuSeconds;
using velkaro_soak::ThreadCpuSeconds;
using velkaro_soak::WallSeconds;

constexpr float kFrame = 1.0f / 60.0f;  // the headless game's frame
using velkaro_flat::kEighth;
using velkaro_flat::kFullLoadCars;
using velkaro_flat::kFullLoadItems;
using velkaro_flat::kFullLoadParticles;
constexpr int kWarmUpFrames = 60;
constexpr int kRounds = 10;
constexpr int kFramesPerRound = 30;

void Print(const char* name, double value) { std::printf("%s: %.4g\n", name, value); }

struct Timed {
  BoundLoad& load;
  std::function<double()> clock;
  std::vector<double> frames;
  std::vector<double> cpu;  // the process's, for the loads on two threads
};

void Sample(Timed& timed) {
  for (int i = 0; i < kFramesPerRound; ++i) {
    const double start = timed.clock(), startCpu = ProcessCpuSeconds();
    timed.load.Frame(kFrame);
    timed.frames.push_back(timed.clock() - start);
    timed.cpu.push_back(ProcessCpuSeconds() - startCpu);
  }
}

int Measure() {
  BoundLoad full(kFullLoadCars, kFullLoadItems, kFullLoadParticles, 1, 1);
  BoundLoad noParticles(kFullLoadCars, kFullLoadItems, 0, 1, 1);
  BoundLoad eighth(kFullLoadCars / kEighth, kFullLoadItems / kEighth, kFullLoadParticles / kEighth, 1, 1, std::sqrt(1.0f / kEighth));
  BoundLoad two(kFullLoadCars, kFullLoadItems, kFullLoadParticles, 1, 2);
  BoundLoad twoNoParticles(kFullLoadCars, kFullLoadItems, 0, 1, 2);
  std::vector<Timed> loads{{full, ThreadCpuSeconds, {}, {}},
                           {noParticles, ThreadCpuSeconds, {}, {}},
                           {eighth, ThreadCpuSeconds, {}, {}},
                           {two, WallSeconds, {}, {}},
                           {twoNoParticles, WallSeconds, {}, {}}};
  for (int i = 0; i < kWarmUpFrames; ++i) {
    for (Timed& timed : loads) timed.load.Frame(kFrame);
  }
  for (Timed& timed : loads) timed.frames.clear();
  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < loads.size(); ++i) Sample(loads[round % 2 == 0 ? i : loads.size() - 1 - i]);
  }
  const velkaro_bound::BoundTally& tally = full.tally();
  const double frames = double(tally.frames), steps = double(tally.steps);
  const double fullCost = Median(loads[0].frames), eighthCost = Median(loads[2].frames);
  Print("frame_ms_median", 1000 * fullCost);
  Print("sim_seconds_per_cpu_second", kFrame / fullCost);
  Print("without_particles_frame_ms_median", 1000 * Median(loads[1].frames));
  Print("two_threads_wall_ms_median", 1000 * Median(loads[3].frames));
  Print("two_threads_cpu_ms_median", 1000 * Median(loads[3].cpu));
  Print("two_threads_without_particles_wall_ms_median", 1000 * Median(loads[4].frames));
  Print("two_threads_same_bits", full.Digest() == two.Digest() ? 1 : 0);
  Print("eighth_frame_ms_median", 1000 * eighthCost);
  Print("work_per_frame", full.WorkPerFrame());
  Print("casts_per_frame", double(tally.casts) / frames);
  Print("cast_hits_per_frame", double(tally.castHits) / frames);
  Print("pairs_per_step", double(tally.pairsTested) / steps);
  Print("overlaps_per_step", double(tally.overlaps) / steps);
  Print("entered_per_step", double(tally.entered) / steps);
  Print("particle_quads_per_frame", double(tally.quads) / frames);
  Print("cost_per_work_full_over_eighth", (fullCost / full.WorkPerFrame()) / (eighthCost / eighth.WorkPerFrame()));
  return 0;
}

int Number(const char* text) { return std::atoi(text); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
    const int cars = argc > 2 ? Number(argv[2]) : kFullLoadCars;
    const int items = argc > 3 ? Number(argv[3]) : kFullLoadItems;
    const int particles = argc > 4 ? Number(argv[4]) : 20000;
    if (cars < 2 || items < 2 || particles < 0) {
      std::fprintf(stderr, "bench_bound: --check needs at least 2 cars and 2 items\n");
      return 2;
    }
    return velkaro_bound::CheckLoad(cars, items, particles) ? 0 : 1;
  }
  return Measure();
}
