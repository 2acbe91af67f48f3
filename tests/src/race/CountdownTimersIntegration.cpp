// The pre-race countdown on two clients of the real room service whose clocks read seconds apart.
#include "CountdownFixture.h"
#include "network/RaceCountdownTimerExtensions.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomServiceProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

namespace Korvane::Tests {
namespace {

using Ext = RaceCountdownTimerExtensions;

class CountdownTimersIntegration : public CountdownFixture {
protected:
    // One service process is shared by the whole suite. Starting it is slow next to a test, so it
    // happens once before the first SetUp, and Service() holds the only owner.
    static void SetUpTestSuite() { Service() = platform::test::RoomServiceProcess::Start(); }
    static void TearDownTestSuite() {
        // Start can leave the holder empty, the same case in which SetUp skips each test, so there
        // may be nothing to stop here.
        if (Service()) Service()->Stop();
        Service().reset();
    }
    static std::unique_ptr<platform::test::RoomServiceProcess>& Service() {
        static std::unique_ptr<platform::test::RoomServiceProcess> service;
        return service;
    }

    void SetUp() override {
        if (!Service()) GTEST_SKIP() << "the room service did not start (node, npm ci in rooms/)";
        CountdownFixture::SetUp();
        static int counter = 0;
        // StartRoom copies this to the appVersion of every seat's client. Both seats of a test
        // therefore share one value, while the counter gives the next test in this process
        // another, as "cd-812-1" and then "cd-812-2".
        version = "cd-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }

    std::unique_ptr<platform::rooms::RoomBackend> MakeBackend(double offsetMs) override {
        platform::ColyseusBackend::Settings settings;
        settings.port = Service()->Port();
        settings.clockOffsetMs = offsetMs;
        return std::make_unique<platform::ColyseusBackend>(settings);
    }
    void Frame() override {
        const auto now = std::chrono::steady_clock::now();
        // The service runs in real time, so the engine advances by the wall time since the
        // previous frame and not by a fixed step. The short sleep keeps the fixture's wait loops
        // from spinning.
        sim.engine().Tick(std::chrono::duration<double>(now - last).count());
        last = now;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

TEST_F(CountdownTimersIntegration, ClocksSkewedBySecondsShowTheSameCountdown) {
    StartRoom({6000, -5000});
    for (Seat& s : seats)
        AddTimers(s, 4);
    // The start value back at 0 alone would also hold before the countdown begins, so the end flag
    // is required with it.
    ASSERT_TRUE(Until(
        [&] {
            return Ext::GetIsTimerEnds(Host()->CurrentRoom()) &&
                   Ext::GetCountdownTimer(Host()->CurrentRoom()) == 0;
        },
        15));
    Pump(0.3);
    for (Seat& s : seats)
        ASSERT_EQ(Texts(s.preShown), Countdown(4));
    // Both lists are known to have five entries here, so one index fits both. The times come from
    // the one engine that drives both clients, which makes them comparable although the clients'
    // clocks are 11 seconds apart.
    for (size_t i = 0; i < seats[0].preShown.size(); ++i)
        EXPECT_NEAR(seats[0].preShown[i].at, seats[1].preShown[i].at, 0.1)
            << seats[0].preShown[i].text;
}

}  // namespace
}  // namespace Korvane::Tests
