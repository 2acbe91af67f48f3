#include "platform/engine/FrameProfiler.h"

#include <gtest/gtest.h>

namespace {

using platform::FrameProfiler;

TEST(FrameProfiler, OneSamplePerFrameWithCountMeanAndP99) {
    FrameProfiler& profiler = FrameProfiler::Get();
    profiler.Reset();
    profiler.Enable(true);
    for (int frame = 0; frame < 100; ++frame) {
        // Two scopes of one name in a frame add up to one sample.
        profiler.Add("work", frame == 99 ? 50.0 : 0.5);
        profiler.Add("work", 0.5);
        profiler.EndFrame();
    }
    { KV_PROFILE_SCOPE("scoped"); }
    profiler.EndFrame();
    profiler.Enable(false);
    const auto report = profiler.Report();
    ASSERT_EQ(report.size(), 2u);
    const auto& work = report[0].name == "work" ? report[0] : report[1];
    EXPECT_EQ(work.count, 200u);
    EXPECT_NEAR(work.meanMs, (99 * 1.0 + 50.5) / 100, 1e-6);
    EXPECT_NEAR(work.p99Ms, 1.0, 1e-4);  // nearest rank: the 99th of 100
    EXPECT_NEAR(work.maxMs, 50.5, 1e-4);
    EXPECT_NE(profiler.FormatReport().find("scoped"), std::string::npos);
    profiler.Reset();
}

}  // namespace
