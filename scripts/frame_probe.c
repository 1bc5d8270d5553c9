// A measuring probe for scripts/measure_window, preloaded into the real program (LD_PRELOAD); it adds
// nothing to the game. It wraps SDL_PollEvent, where the loop's frame begins, and SDL_RenderPresent,
// where it ends, and writes to $FRAME_PROBE_OUT: once the time from start to the first present (wall and
// process CPU), and on each SIGUSR1 the frames presented since the last one with their mean and
// 99th-percentile frame time, as wall time and as the main thread's CPU time (on a loaded machine the
// wall time also holds the waits for a core), and the wall time of the present alone.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef union SDL_Event SDL_Event;

#define kMaxFrames 200000
static float wallMs[kMaxFrames], cpuMs[kMaxFrames], presentMs[kMaxFrames];
static int frames = 0, inFrame = 0, presents = 0;
static double loaded = 0, windowStart = 0, frameWall = 0, frameCpu = 0;
static volatile sig_atomic_t dumpAsked = 0;

static double Clock(clockid_t id) {
    struct timespec t;
    clock_gettime(id, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
static double Now(void) { return Clock(CLOCK_MONOTONIC); }
static void OnSignal(int s) { (void)s; dumpAsked = 1; }
static int Less(const void* a, const void* b) {
    const float x = *(const float*)a, y = *(const float*)b;
    return x < y ? -1 : x > y;
}
static FILE* Out(void) {
    const char* path = getenv("FRAME_PROBE_OUT");
    return fopen(path ? path : "/dev/stderr", "a");
}

__attribute__((constructor)) static void OnLoad(void) {
    loaded = windowStart = Now();
    signal(SIGUSR1, OnSignal);
}

static void Dump(double t) {
    FILE* f = Out();
    if (f && frames > 0) {
        double wall = 0, cpu = 0, present = 0;
        for (int i = 0; i < frames; ++i) wall += wallMs[i], cpu += cpuMs[i], present += presentMs[i];
        qsort(wallMs, frames, sizeof(float), Less);
        qsort(cpuMs, frames, sizeof(float), Less);
        qsort(presentMs, frames, sizeof(float), Less);
        const int p99 = (int)(0.99 * (frames - 1));
        fprintf(f, "%d frames in %.2f s (%.1f fps); frame time mean %.2f ms, p99 %.2f ms; main-thread CPU a frame mean %.2f ms, p99 %.2f ms; the present alone mean %.2f ms, p99 %.2f ms\n",
                frames, t - windowStart, frames / (t - windowStart), wall / frames, wallMs[p99], cpu / frames, cpuMs[p99],
                present / frames, presentMs[p99]);
    }
    if (f) fclose(f);
    frames = 0;
    windowStart = t;
}

int SDL_PollEvent(SDL_Event* e) {
    static int (*real)(SDL_Event*) = 0;
    if (!real) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (!inFrame) {
        frameWall = Now();
        frameCpu = Clock(CLOCK_THREAD_CPUTIME_ID);
        inFrame = 1;
    }
    return real(e);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*) = 0;
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    const double before = Now();
    real(r);
    const double t = Now();
    if (presents++ == 0) {
        FILE* f = Out();
        if (f) fprintf(f, "first frame presented %.3f s after start, %.3f s of process CPU\n", t - loaded,
                       Clock(CLOCK_PROCESS_CPUTIME_ID));
        if (f) fclose(f);
    }
    if (inFrame && frames < kMaxFrames) {
        wallMs[frames] = (float)((t - frameWall) * 1e3);
        presentMs[frames] = (float)((t - before) * 1e3);
        cpuMs[frames] = (float)((Clock(CLOCK_THREAD_CPUTIME_ID) - frameCpu) * 1e3);
        ++frames;
    }
    inFrame = 0;
    if (dumpAsked) {
        dumpAsked = 0;
        Dump(t);
    }
}
