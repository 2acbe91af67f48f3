#include "platform/rooms/ServerClock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ServerClock, TheShortestRoundTripOfABurstWins) {
    ServerClock clock;
    // Server time 1000 seen with local send/receive pairs; the true offset is 900.
    clock.AddSample(1000 + 40, 100, 180);  // queued: 40 ms late
    clock.AddSample(1000 + 2, 100, 104);   // rtt 4
    clock.AddSample(1000 + 10, 100, 120);  // rtt 20
    clock.EndBurst();
    EXPECT_DOUBLE_EQ(clock.RoundTrip(), 4);
    EXPECT_EQ(clock.At(102), 1002u);
    // A later burst replaces it, even with a longer best round trip: the clocks may drift.
    clock.AddSample(5000, 3000, 3010);
    clock.EndBurst();
    EXPECT_EQ(clock.At(3005), 5000u);
}

TEST(ServerClock, AOneWayReadingServesOnlyUntilAPairArrives) {
    ServerClock clock;
    EXPECT_FALSE(clock.HasEstimate());
    EXPECT_EQ(clock.At(5), 0u);
    clock.AddReading(500, 100);
    EXPECT_EQ(clock.At(100), 500u);
    clock.AddSample(700, 100, 110);
    clock.AddReading(9999, 100);
    EXPECT_EQ(clock.At(105), 700u);
}

TEST(ServerClock, TheClockWrapsAt32Bits) {
    ServerClock clock;
    clock.AddSample(0xfffffff0u, 1000, 1000);
    clock.EndBurst();
    EXPECT_EQ(clock.At(1000 + 0x20), 0x10u);
    EXPECT_EQ(ServerClock::Difference(0x10u, 0xfffffff0u), 0x20);
    EXPECT_EQ(ServerClock::Difference(0xfffffff0u, 0x10u), -0x20);
}

}  // namespace
}  // namespace platform
