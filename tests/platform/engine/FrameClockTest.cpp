#include "platform/engine/FrameClock.h"
#include "platform/engine/NetworkActivity.h"

#include <gtest/gtest.h>

namespace {

using platform::FrameClock;
using platform::NetworkActivity;
using namespace std::chrono_literals;

// A wall clock that only moves when slept on or advanced by the test.
struct FakeWall {
    FrameClock::Clock::time_point now{};
    int sleeps = 0;
    FrameClock::Wall Wall() {
        return {[this] { return now; },
                [this](FrameClock::Clock::time_point t) {
                    ++sleeps;
                    now = t;
                }};
    }
};

TEST(FrameClock, FastFramesJumpWhileIdleAndFollowTheWallWhileNetworkWorkIsPending) {
    FakeWall wall;
    FrameClock clock(FrameClock::Mode::Fast, wall.Wall());
    EXPECT_DOUBLE_EQ(clock.NextFrame(60), 1.0 / 60);
    EXPECT_EQ(wall.sleeps, 0);
    {
        NetworkActivity::Scope request;
        const double dt = clock.NextFrame(60);
        EXPECT_EQ(wall.sleeps, 1);  // waited out the frame on the wall clock
        EXPECT_NEAR(dt, 1.0 / 60, 1e-6);
        wall.now += 250ms;  // a slow frame: the clock reports what really passed
        EXPECT_NEAR(clock.NextFrame(60), 0.25, 1e-6);
        EXPECT_EQ(wall.sleeps, 1);
    }
    EXPECT_DOUBLE_EQ(clock.NextFrame(30), 1.0 / 30);
    EXPECT_EQ(wall.sleeps, 1);
}

TEST(FrameClock, RealFramesPaceToTheTargetRate) {
    FakeWall wall;
    FrameClock clock(FrameClock::Mode::Real, wall.Wall());
    EXPECT_NEAR(clock.NextFrame(50), 0.02, 1e-6);
    EXPECT_EQ(wall.sleeps, 1);
}

}  // namespace
