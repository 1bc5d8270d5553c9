#pragma once
// Heap allocations made through the global operator new on the calling thread, for tests that pin a
// path to allocating nothing once warm. Linking this in replaces the test program's operator new with
// one that counts (it only ever adds one to a thread-local counter).
namespace test {

long long AllocationCount();

}  // namespace test
