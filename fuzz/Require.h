#pragma once
// Rules a fuzz target checks beyond what the sanitizers see. A broken rule stops the run, which
// libFuzzer then reports as a finding with the input that broke it.
#include <cstdio>
#include <cstdlib>

namespace velkaro_fuzz {

/// Aborts, naming `rule`, unless `holds`.
inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

}  // namespace velkaro_fuzz
