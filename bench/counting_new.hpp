#pragma once
// Counts every allocation of the program through the global operator new, for the benchmarks that report
// allocations per frame or per hit. Replacement allocation functions may not be inline: include this in
// exactly one source file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "allocation_trace.hpp"

namespace bench {
inline std::atomic<long long> allocationCount{0};
inline long long Allocations() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t n) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
#ifndef AURAFALL_BENCH_COUNTS_MALLOC
    bench::NoteAllocation();
#endif
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs malloc with the free below without seeing that this new replaces the global one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
