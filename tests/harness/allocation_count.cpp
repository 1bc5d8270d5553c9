#include "harness/allocation_count.hpp"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so an audio library's own threads do not count into a frame. Constant-initialised, so
// the C allocator may count before main.
thread_local long long allocations = 0;
thread_local long long cAllocations = 0;
}  // namespace

namespace test {
long long AllocationCount() { return allocations; }
long long CAllocationCount() { return cAllocations; }
}  // namespace test

// Under a sanitizer the C allocator is the sanitizer's own: replacing it would hand glibc's memory to
// the sanitizer's free and malloc_usable_size (SDL, udev and OpenAL call them), so there only operator
// new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AURAFALL_COUNTS_C_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define AURAFALL_COUNTS_C_ALLOCATOR 0
#endif
#endif
#ifndef AURAFALL_COUNTS_C_ALLOCATOR
#define AURAFALL_COUNTS_C_ALLOCATOR 1
#endif

namespace test {
bool UnderSanitizer() { return AURAFALL_COUNTS_C_ALLOCATOR == 0; }
}  // namespace test

#if AURAFALL_COUNTS_C_ALLOCATOR
// glibc's own allocator, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    ++cAllocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    ++cAllocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    ++cAllocations;
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    ++cAllocations;
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    ++cAllocations;
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    ++cAllocations;
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs malloc with the free below without seeing that this new replaces the global one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
