#pragma once
// What the game benchmarks measure with: main-thread and whole-process CPU time, wall time, resident
// memory, and order statistics.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace velkaro_soak {

/// CPU seconds the calling thread has run.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

/// CPU seconds every thread of this process has run.
inline double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

/// Seconds of a steady clock, for differences.
inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Resident memory of this process, bytes.
inline long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

/// The value below which `fraction` (0..1) of `values` lie, nearest rank; 0 for none.
inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  auto at = values.begin() + long(fraction * double(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

inline double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

}  // namespace velkaro_soak
