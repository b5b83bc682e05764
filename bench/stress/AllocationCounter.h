#pragma once
// Counts the program's heap allocations (every operator new), so a benchmark can tell how many a frame makes.
#include <cstdint>

namespace velkaro_stress {

/// Allocations made through operator new since the program started, on every thread.
std::uint64_t AllocationCount();

}  // namespace velkaro_stress
