/*
 * Keeps one process-wide flag that stays raised once set, since nothing here lowers it.
 */
#include "engine/base/QuitSignal.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> raised = false;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

}  // namespace

// Relaxed order is enough because no other data is published through the flag.
void RaiseQuitSignal() noexcept { raised.store(true, std::memory_order_relaxed); }

bool QuitSignalRaised() noexcept { return raised.load(std::memory_order_relaxed); }

}  // namespace platform
