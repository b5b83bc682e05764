// Replaces the global operator new of the program that links this file; the array, nothrow and deleting
// forms of the standard library forward to these two.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};
}

namespace velkaro_stress {
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace velkaro_stress

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
