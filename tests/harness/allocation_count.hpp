#pragma once
// Heap allocations made through the global operator new on the calling thread, for tests that pin a
// path to allocating nothing once warm. Linking this in replaces the test program's operator new with
// one that counts (it only ever adds one to a thread-local counter), and its C allocator's malloc,
// calloc, realloc and aligned allocations with ones that count and forward to glibc's own, so the text
// and graphics libraries' allocations can be pinned too.
namespace test {

long long AllocationCount();
// Every allocation through the C allocator on the calling thread, operator new's among them. Always 0
// under a sanitizer, whose allocator the C one is there (so it is not replaced).
long long CAllocationCount();
// Whether the tests run under a sanitizer (its build is the instrumented Debug one).
bool UnderSanitizer();

}  // namespace test
