/*
 * Collects frame times up to a fixed count and reduces them to a mean, a percentile and a one-line
 * summary. Adding only appends; the figures are computed from the stored samples on request and
 * are 0 while there are none.
 */
#include "engine/platform/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>

namespace engine::platform {

// A zero or negative count gives capacity 0, so Add then keeps nothing.
FrameStats::FrameStats(long frames) : capacity_(frames > 0 ? static_cast<size_t>(frames) : 0) {
    samples_.reserve(capacity_);
}

void FrameStats::Add(double seconds) {
    if (samples_.size() < capacity_) samples_.push_back(seconds);
}

double FrameStats::MeanMs() const {
    if (samples_.empty()) return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size()) * 1000.0;
}

double FrameStats::PercentileMs(double share) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: 150 samples at share 0.99 give 148.5, rounded up to 149, so index 148 is
    // read. Share 0 gives rank 0, which maps to the smallest sample.
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)] * 1000.0;
}

std::string FrameStats::Summary(double cpuSeconds) const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "Frames: %zu drawn; frame time mean %.2f ms, 99th percentile %.2f ms; CPU time %.2f s",
                  samples_.size(), MeanMs(), PercentileMs(0.99), cpuSeconds);
    return buf;
}

double FrameStats::ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace engine::platform
