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
