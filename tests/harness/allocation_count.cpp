#include "harness/allocation_count.hpp"

#include <cstdlib>
#include <new>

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

#if AURAFALL_COUNTS_C_ALLOCATOR
#include "harness/c_allocator_counter.hpp"
#endif

namespace {
// operator new's count, per thread like the C allocator's, so an audio library's own threads do not
// count into a frame. Constant-initialised, so it counts from before main.
thread_local long long allocations = 0;
}  // namespace

namespace test {
long long AllocationCount() { return allocations; }
long long CAllocationCount() {
#if AURAFALL_COUNTS_C_ALLOCATOR
    return c_allocator::count;
#else
    return 0;
#endif
}
bool UnderSanitizer() { return AURAFALL_COUNTS_C_ALLOCATOR == 0; }
}  // namespace test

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
