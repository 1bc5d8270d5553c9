#pragma once
// Counts every heap allocation of the program through the C allocator, for the benchmarks that report
// allocations per frame: the text, font and graphics libraries allocate through malloc, not through
// operator new, and the global operator new (counting_new.hpp or the library's own) ends in malloc
// too, so this count includes the one of counting_new.hpp. Only the thread that asks is counted
// (a sound library's mixer thread is not the frame). glibc only: the replacements forward to its
// own allocator. Include this in exactly one source file of a benchmark program.
#include <cstddef>

#include "allocation_trace.hpp"

// counting_new.hpp, included after this, leaves tracing to the malloc below.
#define AURAFALL_BENCH_COUNTS_MALLOC

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace bench {
// Plain thread-local counter: constant-initialised, so reading it never allocates.
inline thread_local long long mallocCount = 0;
inline long long Mallocs() { return mallocCount; }
}  // namespace bench

extern "C" {
void* malloc(size_t n) {
    ++bench::mallocCount;
    bench::NoteAllocation();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    ++bench::mallocCount;
    bench::NoteAllocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    ++bench::mallocCount;
    bench::NoteAllocation();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    ++bench::mallocCount;
    bench::NoteAllocation();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    ++bench::mallocCount;
    bench::NoteAllocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    ++bench::mallocCount;
    bench::NoteAllocation();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
