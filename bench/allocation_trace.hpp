#pragma once
// Where a benchmark's counted allocations come from. With AURAFALL_ALLOC_TRACE=1 in the environment,
// every allocation counted inside a `bench::TracedFrame` (the frames a benchmark counts) notes its call
// stack; at exit each distinct stack is printed to stderr with how often it was met, the most frequent
// first, one frame a line as "binary+0xoffset" for addr2line:
//   AURAFALL_ALLOC_TRACE=1 ./bench/combat_frame_bench ... 2>trace.txt
//   addr2line -Cfpi -e ./bench/combat_frame_bench 0x1234
// (scripts/symbolize_alloc_trace does the second step for a whole trace). Noting allocates nothing:
// a fixed table of stacks, filled by glibc's backtrace(), which is warmed before the first frame.
// Included by counting_new.hpp and counting_malloc.hpp, whose allocation functions call NoteAllocation()
// (operator new only where malloc is not counted, since it ends in malloc).
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

class AllocationTrace {
public:
    static constexpr int kDepth = 24;
    static constexpr int kStacks = 1024;

    // Constant-initialised, so an allocation before main may call Note(); the environment is read by
    // the first traced frame.
    constexpr AllocationTrace() = default;

    void Note() {
        if (!armed || busy_) return;
        busy_ = true;
        void* frames[kDepth + 2];
        const int n = backtrace(frames, kDepth + 2);
        // The first two frames are this function and the allocation function that called it.
        const int depth = std::max(0, n - 2);
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<uintptr_t>(frames[i + 2])) * 1099511628211ull;
        for (int k = 0; k < kStacks; ++k) {
            Stack& s = stacks_[(h + static_cast<uint64_t>(k)) % kStacks];
            if (s.count == 0) {
                s.hash = h;
                s.depth = depth;
                std::memcpy(s.frames, frames + 2, sizeof(void*) * static_cast<size_t>(depth));
            }
            if (s.hash == h) {
                ++s.count;
                break;
            }
        }
        ++noted_;
        busy_ = false;
    }

    // Arms the calling thread (another library's threads are not the frame).
    void Arm(bool on) {
        if (!read_) {
            read_ = true;
            const char* env = std::getenv("AURAFALL_ALLOC_TRACE");
            enabled_ = env && *env && *env != '0';
            void* warm[4];
            if (enabled_) backtrace(warm, 4);  // loads the unwinder, which allocates the first time
        }
        armed = on && enabled_;
    }
    static inline thread_local bool armed = false;

private:
    struct Stack {
        uint64_t hash = 0;
        long long count = 0;
        int depth = 0;
        void* frames[kDepth] = {};
    };

public:
    ~AllocationTrace() {
        if (!enabled_) return;
        armed = false;
        Stack* order[kStacks];
        int used = 0;
        for (Stack& s : stacks_)
            if (s.count) order[used++] = &s;
        std::sort(order, order + used, [](const Stack* a, const Stack* b) { return a->count > b->count; });
        std::fprintf(stderr, "allocation trace: %lld allocations in %d stacks\n", noted_, used);
        for (int i = 0; i < used; ++i) {
            std::fprintf(stderr, "stack %d: %lld\n", i, order[i]->count);
            for (int f = 0; f < order[i]->depth; ++f) {
                Dl_info info{};
                if (dladdr(order[i]->frames[f], &info) && info.dli_fname) {
                    // One before the return address: the call itself, for addr2line.
                    const uintptr_t at = reinterpret_cast<uintptr_t>(order[i]->frames[f]) - 1 -
                                         reinterpret_cast<uintptr_t>(info.dli_fbase);
                    std::fprintf(stderr, "  %s+0x%lx\n", info.dli_fname, static_cast<unsigned long>(at));
                } else {
                    std::fprintf(stderr, "  ?%p\n", order[i]->frames[f]);
                }
            }
        }
    }

private:
    bool read_ = false;
    bool enabled_ = false;
    bool busy_ = false;
    long long noted_ = 0;
    Stack stacks_[kStacks] = {};
};

inline AllocationTrace allocationTrace;

inline void NoteAllocation() {
    if (AllocationTrace::armed) allocationTrace.Note();
}

// The allocations inside its lifetime are traced (when tracing is on): one counted frame.
struct TracedFrame {
    TracedFrame() { allocationTrace.Arm(true); }
    ~TracedFrame() { allocationTrace.Arm(false); }
    TracedFrame(const TracedFrame&) = delete;
    TracedFrame& operator=(const TracedFrame&) = delete;
};

}  // namespace bench
