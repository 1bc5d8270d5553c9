// The frame summary of a fixed-length run: mean and nearest-rank percentile of the frame times, and no
// growth past the frames it was sized for.
#include <gtest/gtest.h>

#include "engine/platform/frame_stats.hpp"

namespace {
using engine::platform::FrameStats;

TEST(FrameStats, MeanAndPercentileOverTheFramesItWasSizedFor) {
    FrameStats stats(100);
    EXPECT_EQ(stats.MeanMs(), 0);
    EXPECT_EQ(stats.PercentileMs(0.99), 0);
    // 98 frames of 8 ms, one of 20 ms and one of 50 ms, out of order.
    for (int i = 0; i < 100; ++i) stats.Add(i == 3 ? 0.050 : i == 60 ? 0.020 : 0.008);
    stats.Add(1.0);  // past its size: dropped, so the summary holds the N frames asked for
    EXPECT_EQ(stats.count(), 100u);
    EXPECT_NEAR(stats.MeanMs(), (98 * 8 + 20 + 50) / 100.0, 1e-9);
    struct Case {
        double share, ms;
    };
    for (Case c : {Case{0.5, 8}, Case{0.98, 8}, Case{0.99, 20}, Case{1.0, 50}, Case{0.0, 8}})
        EXPECT_NEAR(stats.PercentileMs(c.share), c.ms, 1e-9) << "share " << c.share;
    EXPECT_EQ(stats.Summary(1.5), "Frames: 100 drawn; frame time mean 8.54 ms, 99th percentile 20.00 ms; CPU time 1.50 s");
}

}  // namespace
