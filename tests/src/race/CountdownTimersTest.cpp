// The synchronised countdowns on two clients of one room, in simulated time: the pre-race
// countdown and the race timer count from the service's clock and the start the master wrote,
// whatever the clients' own clocks say.
#include "CountdownFixture.h"
#include "core/GameConstants.h"
#include "network/GameCountdownTimerExtensions.h"
#include "network/RaceCountdownTimerExtensions.h"
#include "platform/rooms/ServerClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvane::Tests {
namespace {

using Ext = RaceCountdownTimerExtensions;

class CountdownTimers : public CountdownFixture {
protected:
    /// Both seats' pre-race countdowns, run to their end and the room's "ecdt".
    void RunPreRace() {
        for (Seat& s : seats)
            AddTimers(s);
        // A start value of 0 also describes a room where nothing has begun, so the end flag has to
        // be set as well.
        ASSERT_TRUE(Until([&] {
            return Ext::GetIsTimerEnds(Host()->CurrentRoom()) &&
                   Ext::GetCountdownTimer(Host()->CurrentRoom()) == 0;
        }));
        Pump(1);
        Record();
    }
    // The full lists are compared first: ten counts and "Let's Go!", eleven entries a seat. Only
    // then can the loop index both lists together and compare when each text appeared.
    void ExpectInStep() {
        ASSERT_EQ(Texts(seats[0].preShown), Countdown(10));
        ASSERT_EQ(Texts(seats[1].preShown), Countdown(10));
        for (size_t i = 0; i < seats[0].preShown.size(); ++i)
            EXPECT_NEAR(seats[0].preShown[i].at, seats[1].preShown[i].at, 0.05)
                << seats[0].preShown[i].text;
    }
};

TEST_F(CountdownTimers, ClocksSkewedBySecondsShowTheSameCountdown) {
    StartRoom({7000, -4500});
    // A failed ASSERT inside the helper returns only from the helper. The wrapper makes it end
    // this test too, before incomplete lists are compared.
    ASSERT_NO_FATAL_FAILURE(RunPreRace());
    ExpectInStep();
    // The shown values step once a second.
    const auto& shown = seats[1].preShown;
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].at - shown[i - 1].at, 1.0, 0.05) << shown[i].text;
}

TEST_F(CountdownTimers, TheServerClockWrappingDuringTheCountdownChangesNothing) {
    // The service's clock starts 4000 ms below the largest 32-bit value, so it passes zero about
    // four seconds later, well within the time a ten-second countdown needs.
    StartRoom({3000, -3000}, UINT32_MAX - 4000);
    const uint32_t before = Host()->ServerTimestamp();
    ASSERT_NO_FATAL_FAILURE(RunPreRace());
    // A later timestamp can be smaller only if the clock passed zero in between. Had the wrap
    // already happened while the room was being set up, this would fail instead of letting the
    // test pass without covering it.
    EXPECT_LT(Host()->ServerTimestamp(), before) << "the clock wrapped during the test";
    ExpectInStep();
}

TEST_F(CountdownTimers, ALateStarterShowsLessAndAFinishedCountdownEndsAtOnce) {
    StartRoom({0, 2000});
    // Only the master's seat gets timers for now. The wait below reads the guest client's own copy
    // of the room, so the start is known to have reached the guest.
    AddTimers(seats[0]);
    // The guest's race scene starts 3.2 s after the master wrote the start.
    ASSERT_TRUE(Until([&] { return Ext::GetCountdownTimer(seats[1].client->CurrentRoom()) != 0; }));
    Pump(3.2);
    AddTimers(seats[1]);
    ASSERT_TRUE(Until([&] { return Ext::GetIsTimerEnds(Host()->CurrentRoom()); }));
    Pump(1.5);
    Record();
    EXPECT_EQ(Texts(seats[0].preShown), Countdown(10));
    // With 3.2 of 10 seconds gone, 6.8 are left, and the guest's first text is the count rounded
    // up, 7.
    EXPECT_EQ(Texts(seats[1].preShown), Countdown(7));

    int ends = 0;
    // Subscribed only after the first run has ended, so the counter sees just the end raised by
    // the restarted timers.
    RaceCountdownTimer::OnRaceCountdownTimerEnds.Subscribe([&] { ++ends; });
    platform::GameObject::Destroy(seats[1].object);
    // Stepping directly instead of through Pump keeps Record from reading the seat's text
    // pointers, which still refer to the destroyed object until AddTimers replaces them.
    sim.Step();
    AddTimers(seats[1]);
    seats[1].preShown.clear();
    ASSERT_TRUE(Until([&] { return ends > 0; }, 1));
    Pump(1);
    Record();
    EXPECT_TRUE(seats[1].preShown.empty()) << "nothing shown: the countdown is over";
    EXPECT_FALSE(seats[1].preText->enabled());
}

TEST_F(CountdownTimers, TheCountdownWaitsForBothPlayersAndTheMasterCheck) {
    StartRoom({0, 0});
    // Set before the timers exist, so that they never see a ready room. The two flags are then
    // held back one after the other, which shows that each alone stops the master from writing a
    // start.
    readiness.joined = false;
    for (Seat& s : seats)
        AddTimers(s);
    Pump(2);
    EXPECT_EQ(Ext::GetCountdownTimer(Host()->CurrentRoom()), 0);
    readiness.joined = true;
    readiness.settled = false;
    Pump(2);
    EXPECT_EQ(Ext::GetCountdownTimer(Host()->CurrentRoom()), 0);
    readiness.settled = true;
    ASSERT_TRUE(Until([&] { return !seats[1].preShown.empty(); }));
    // The timers have been running for four seconds by now, yet the count opens at 10: it runs
    // from the written start, not from when the timers were added.
    EXPECT_EQ(seats[1].preShown.front().text, "Race Starting in 10");
}

class RaceTimer : public CountdownFixture {};

TEST_F(RaceTimer, ATimeEventRaceCountsTheEntrysWholeSecondsOnBothClients) {
    // The fraction is dropped, so 125.9 becomes a wait of 125 seconds. Just after the start a
    // little under 125 is left, which is cut to 124 whole seconds and shown as 02:04.
    GameConstants::RaceTimer = 125.9f;
    StartRoom({-6000, 2500}, 1000000, 1);
    int raceEnds = 0;
    GameCountdownTimer::OnGameRaceCountdownTimerEnds.Subscribe([&] { ++raceEnds; });
    for (Seat& s : seats)
        AddTimers(s);
    // A third entry means that the first two are complete on the guest before they are compared.
    ASSERT_TRUE(Until([&] { return seats[1].raceShown.size() >= 3; }));
    EXPECT_EQ(seats[0].race->WaitDuration, 125);
    for (Seat& s : seats) {
        EXPECT_EQ(s.raceShown[0].text, "Time Left\n<color=#000000>02:04</color>");
        EXPECT_EQ(s.raceShown[1].text, "Time Left\n<color=#000000>02:03</color>");
    }
    EXPECT_NEAR(seats[0].raceShown[1].at, seats[1].raceShown[1].at, 0.05);
    // The fixture's usual limit of 30 seconds is too short for a race of 125.
    ASSERT_TRUE(Until([&] { return raceEnds > 0; }, 130));
    Pump(2);
    Record();
    EXPECT_EQ(raceEnds, 1) << "raised once, then its listeners are gone";
    for (Seat& s : seats) {
        ASSERT_GE(s.raceShown.size(), 5u);
        // The last entry is "Let's Go!", so the one before it holds the final time shown. Either
        // of the last two seconds is accepted there.
        const std::string& last = s.raceShown[s.raceShown.size() - 2].text;
        EXPECT_TRUE(last == "Time Left\n<color=#FF0000>00:00</color>" ||
                    last == "Time Left\n<color=#FF0000>00:01</color>")
            << last;
        EXPECT_EQ(s.raceShown.back().text, "Let's Go!");
        EXPECT_FALSE(s.raceText->enabled());
    }
    const double ended = seats[0].raceShown.back().at;
    EXPECT_NEAR(ended - seats[0].raceShown.front().at, 125, 1.1);
}

TEST_F(RaceTimer, ATargetSetRaceNeverStartsIt) {
    StartRoom({0, 0}, 1000000, 0);
    for (Seat& s : seats)
        AddTimers(s);
    ASSERT_TRUE(Until([&] { return Ext::GetIsTimerEnds(Host()->CurrentRoom()); }));
    // The race timer would have had three seconds after the countdown's end to show something, so
    // the empty list below means more than that it was read too early.
    Pump(3);
    EXPECT_EQ(GameCountdownTimerExtensions::GetRaceCountdownTimer(Host()->CurrentRoom()), 0);
    EXPECT_TRUE(seats[0].raceShown.empty());
    EXPECT_FALSE(seats[0].race->TimerStarted);
}

TEST_F(RaceTimer, APlayerLeavingEndsItWithinASecondButADropDoesNot) {
    GameConstants::RaceTimer = 60.0f;
    StartRoom({0, 0}, 1000000, 1);
    int raceEnds = 0;
    GameCountdownTimer::OnGameRaceCountdownTimerEnds.Subscribe([&] { ++raceEnds; });
    for (Seat& s : seats)
        AddTimers(s);
    ASSERT_TRUE(Until([&] { return seats[0].race->TimerStarted; }));
    Pump(3);
    // The drop lasts three seconds, inside the playerTtl of 10000 ms that StartRoom gives the
    // room, so the seat is still held when the client rejoins.
    seats[1].client->SimulateConnectionLoss();
    Pump(3);
    EXPECT_EQ(raceEnds, 0) << "a dropped player keeps his seat";
    ASSERT_TRUE(seats[1].client->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return seats[1].client->InRoom(); }));
    Pump(1);
    ASSERT_TRUE(seats[1].client->LeaveRoom());
    const double left = sim.engine().time.time;
    // Only a few of the race's 60 seconds have passed, so an end within this limit comes from the
    // player leaving and not from the time running out.
    ASSERT_TRUE(Until([&] { return raceEnds > 0; }, 3));
    EXPECT_LE(sim.engine().time.time - left, 1.1);
    Record();
    EXPECT_EQ(seats[0].raceShown.back().text, "Let's Go!");
    EXPECT_FALSE(seats[0].raceText->enabled());
}

TEST_F(RaceTimer, TheTimeLeftTurnsRedBelowFiveSeconds) {
    StartRoom({0, 0}, 1000000, 1);
    AddTimers(seats[0]);
    GameCountdownTimer& timer = *seats[0].race;
    timer.SetEnabled(false);  // only its GetTimer is read here
    const uint32_t start = Host()->ServerTimestamp() - 100;
    ASSERT_TRUE(Host()->SetRoomProperties({{"gcdt", static_cast<int32_t>(start)}}));
    ASSERT_TRUE(Until([&] {
        return GameCountdownTimerExtensions::GetRaceCountdownTimer(Host()->CurrentRoom()) ==
               static_cast<int32_t>(start);
    }));
    // No frame runs in the loop below, so one reading of the elapsed time serves all cases. Adding
    // it to the wanted rest gives the wait: with 0.1 elapsed, a wait of 5.0 leaves 4.9, shown as a
    // red 00:04. Exactly 5.0 left is still black.
    const double elapsed = timer.ElapsedTimeInRound();
    struct Case {
        double left;
        const char* shown;
    };
    for (const Case& c :
         {Case{4.9, "<color=#FF0000>00:04</color>"}, Case{5.0, "<color=#000000>00:05</color>"},
          Case{65.5, "<color=#000000>01:05</color>"}}) {
        timer.WaitDuration = static_cast<float>(c.left + elapsed);
        EXPECT_EQ(timer.GetTimer(), c.shown) << c.left;
    }
}

}  // namespace
}  // namespace Korvane::Tests
