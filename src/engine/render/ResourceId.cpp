/*
 * Hands out ids from one atomic counter; relaxed order suffices, since only uniqueness matters.
 */
#include "engine/render/ResourceId.h"

#include <atomic>

namespace platform::render {

uint64_t NextResourceId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform::render
