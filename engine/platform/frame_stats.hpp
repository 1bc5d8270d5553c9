#pragma once
// A measuring aid for runs of a fixed number of frames: the time between successive frames and the
// process's CPU time, summed up in one log line when the run ends. The samples are reserved up front, so
// keeping them costs a frame no allocation.
#include <string>
#include <vector>

namespace engine::platform {

class FrameStats {
public:
    // Room for `frames` samples; past that, samples are dropped rather than grown into.
    explicit FrameStats(long frames);

    // The time since the previous frame, in seconds.
    void Add(double seconds);

    size_t count() const { return samples_.size(); }
    double MeanMs() const;
    // The frame time that this share (0..1) of the frames stay within, nearest-rank.
    double PercentileMs(double share) const;

    // "Frames: N drawn; frame time mean M ms, 99th percentile P ms; CPU time C s"
    std::string Summary(double cpuSeconds) const;

    // The CPU time of the whole process (every thread) so far, in seconds.
    static double ProcessCpuSeconds();

private:
    std::vector<double> samples_;
    size_t capacity_ = 0;
};

}  // namespace engine::platform
