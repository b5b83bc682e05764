#pragma once
// Process-wide unique ids for shared render resources; backends key their GPU copies by them.
#include <cstdint>

namespace platform::render {

/// Returns a new id, never 0 and never reused in this process. Main thread or any thread.
uint64_t NextResourceId();

}  // namespace platform::render
