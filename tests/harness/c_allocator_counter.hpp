#pragma once
// Replaces glibc's C allocator (malloc, calloc, realloc, free and the aligned forms) with forwarders to
// glibc's own that count every allocation of the calling thread: the text, font and graphics libraries
// allocate through malloc, and the global operator new ends there too. Per thread, so a sound library's
// mixer thread is not the frame. Used by the test harness and by the benchmarks; include it in exactly one
// source file of a program, and never under a sanitizer, whose own C allocator it would bypass.
//
// A program that wants to see each allocation as well (the benchmarks' allocation trace) defines
// AURAFALL_ON_C_ALLOCATION() before including it; it runs on the allocating thread after the count.
#include <cstddef>

#ifndef AURAFALL_ON_C_ALLOCATION
#define AURAFALL_ON_C_ALLOCATION()
#endif

namespace c_allocator {
// Constant-initialised, so it counts from before main and reading it never allocates.
inline thread_local long long count = 0;
inline void Counted() {
    ++count;
    AURAFALL_ON_C_ALLOCATION();
}
}  // namespace c_allocator

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    c_allocator::Counted();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    c_allocator::Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    c_allocator::Counted();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    c_allocator::Counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    c_allocator::Counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    c_allocator::Counted();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
