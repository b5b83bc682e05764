// The flat lower bound on its own (see FlatLoad.h): frame cost at full load and at an eighth of it, timed in
// thread CPU time, the two loads interleaved round by round, the eighth at the same density (an eighth of the
// area); the full load once more without its particles.
// `bench_flat [particles]` sets the full load's live particles (the stress benchmark prints its own as
// `live_particles`). Prints `name: value` lines; the stress benchmark
// sets the game's frame against the same load in its own run.
#include "flat/FlatLayout.h"
#include "flat/FlatLoad.h"
#include "soak/Measures.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using velkaro_flat::FlatLoad;
using velkaro_soak::Median;
using velkaro_soak::ThreadCpuSeconds;

constexpr float kFrame = 1.0f / 60.0f;  // the headless game's frame
using velkaro_flat::kEighth;
using velkaro_flat::kFullLoadCars;
using velkaro_flat::kFullLoadItems;
using velkaro_flat::kFullLoadParticles;
constexpr int kWarmUpFrames = 60;
constexpr int kRounds = 10;
constexpr int kFramesPerRound = 30;

void Print(const char* name, double value) { std::printf("%s: %.4g\n", name, value); }

void Sample(FlatLoad& load, std::vector<double>& into) {
  for (int i = 0; i < kFramesPerRound; ++i) {
    const double start = ThreadCpuSeconds();
    load.Frame(kFrame);
    into.push_back(ThreadCpuSeconds() - start);
  }
}

// The particle count given on the command line, or -1 when it is no whole number of zero or more.
int ParticlesArgument(const char* text) {
  int value = -1;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop == end && value >= 0 ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int particles = argc > 1 ? ParticlesArgument(argv[1]) : kFullLoadParticles;
  if (particles < 0) {
    std::fprintf(stderr, "bench_flat: particles must be a whole number of zero or more, not \"%s\"\n", argv[1]);
    return 2;
  }
  FlatLoad full(kFullLoadCars, kFullLoadItems, particles, 1);
  // At the same density: an eighth of the area.
  FlatLoad eighth(kFullLoadCars / kEighth, kFullLoadItems / kEighth, particles / kEighth, 1, std::sqrt(1.0f / kEighth));
  FlatLoad noParticles(kFullLoadCars, kFullLoadItems, 0, 1);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    full.Frame(kFrame);
    eighth.Frame(kFrame);
    noParticles.Frame(kFrame);
  }
  std::vector<double> fullFrames, eighthFrames, noParticleFrames;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      Sample(full, fullFrames);
      Sample(eighth, eighthFrames);
      Sample(noParticles, noParticleFrames);
    } else {
      Sample(noParticles, noParticleFrames);
      Sample(eighth, eighthFrames);
      Sample(full, fullFrames);
    }
  }
  const velkaro_flat::FlatTally& tally = full.tally();
  const double frames = double(tally.frames);
  Print("frame_ms_median", 1000 * Median(fullFrames));
  Print("sim_seconds_per_cpu_second", kFrame / Median(fullFrames));
  Print("work_per_frame", full.WorkPerFrame());
  Print("casts_per_frame", double(tally.casts) / frames);
  Print("cast_hits_per_frame", double(tally.casts ? tally.castHits : 0) / frames);
  Print("pairs_per_step", double(tally.pairsTested) / double(tally.steps));
  Print("overlaps_per_step", double(tally.overlaps) / double(tally.steps));
  Print("particle_quads_per_frame", double(tally.quads) / frames);
  Print("without_particles_frame_ms_median", 1000 * Median(noParticleFrames));
  Print("eighth_frame_ms_median", 1000 * Median(eighthFrames));
  Print("cost_per_work_full_over_eighth", (Median(fullFrames) / full.WorkPerFrame()) /
                                              (Median(eighthFrames) / eighth.WorkPerFrame()));
  return 0;
}
