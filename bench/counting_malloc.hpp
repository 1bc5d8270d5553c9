#pragma once
// Counts every heap allocation of the program through the C allocator, for the benchmarks that report
// allocations per frame (tests/harness/c_allocator_counter.hpp, with each one noted for the allocation
// trace). The global operator new (counting_new.hpp or the library's own) ends in malloc, so this count
// includes the one of counting_new.hpp. Only the thread that asks is counted. glibc only. Include this
// in exactly one source file of a benchmark program.
#include "allocation_trace.hpp"

// counting_new.hpp, included after this, leaves tracing to the malloc below.
#define AURAFALL_BENCH_COUNTS_MALLOC
#define AURAFALL_ON_C_ALLOCATION() bench::NoteAllocation()
#include "tests/harness/c_allocator_counter.hpp"

namespace bench {
inline long long Mallocs() { return c_allocator::count; }
}  // namespace bench
