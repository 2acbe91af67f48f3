/*
 * Checks reachability at three levels: a single TCP probe, the Connectivity object that keeps the
 * last answer, and DeviceServices, which ties it to the frame loop. A probe's result goes into
 * Connectivity, which queues a change when the answer differs, and DeliverChanges hands the queue
 * to subscribers on the thread that calls it. The simulated offline switch covers the real answer
 * without erasing it. Tests of the background thread wait for probe counts instead of sleeping,
 * with time limits far below the periods and time-outs they must not depend on.
 */
#include "platform/device/Connectivity.h"

#include "LocalListener.h"
#include "TempDataFolder.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/TcpProbe.h"
#include "platform/device/Toast.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using namespace std::chrono_literals;
using platform::test::LocalListener;
using Mode = LocalListener::Mode;

// A numeric loopback address needs no name lookup, so the probes depend on nothing outside this
// machine.
ServerEndpoint Local(const LocalListener& listener) {
    return {"127.0.0.1", listener.Port()};
}

// Long enough that a test passing through it would hang rather than pass by luck.
constexpr Connectivity::Options NEVER_BY_PERIOD{3600s, 5000ms};

TEST(TcpProbe, TellsAnAcceptingPortFromARefusingOne) {
    LocalListener open(Mode::Listening), closed(Mode::NotListening);
    EXPECT_EQ(TcpProbe::Probe(Local(open), 2000ms), TcpProbe::Result::Reachable);
    EXPECT_EQ(TcpProbe::Probe(Local(closed), 2000ms), TcpProbe::Result::Unreachable);
    // An endpoint without an address is an ordinary negative answer, not an error.
    EXPECT_EQ(TcpProbe::Probe(ServerEndpoint{}, 2000ms), TcpProbe::Result::Unreachable);
}

TEST(TcpProbe, AServerThatNeverAnswersCostsOnlyTheTimeOut) {
    // A saturated listener leaves the connect pending, neither accepted nor refused, so the
    // time-out is what ends the probe.
    LocalListener silent(Mode::Saturated);
    EXPECT_EQ(TcpProbe::Probe(Local(silent), 50ms), TcpProbe::Result::Unreachable);
}

TEST(TcpProbe, ACancelSignalEndsAProbeThatWouldWaitOutItsTimeOut) {
    LocalListener silent(Mode::Saturated);
    // Created with a count of 1, the eventfd is readable from the start, so the probe finds the
    // cancel signal already set when it begins to wait.
    const int cancel = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(TcpProbe::Probe(Local(silent), 60s, cancel), TcpProbe::Result::Cancelled);
    // Wide enough for a slow machine, yet far below the 60 seconds the probe would take without
    // the signal.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    ::close(cancel);
}

class ConnectivityTest : public ::testing::Test {
protected:
    // Captures log output for as long as the test runs, so a test can search it.
    ScopedLogCapture log;
};

TEST_F(ConnectivityTest, RefreshNowReportsAListeningServerReachableAndAClosedPortNot) {
    LocalListener open(Mode::Listening), closed(Mode::NotListening);
    // Neither object is started, so probes run on this thread, inside RefreshNow.
    Connectivity good(Local(open)), bad(Local(closed));
    EXPECT_TRUE(good.RefreshNow());
    EXPECT_EQ(good.Reachability(), InternetReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(bad.RefreshNow());
    EXPECT_FALSE(bad.IsReachable());
    EXPECT_EQ(bad.Reachability(), InternetReachability::NotReachable);
    EXPECT_EQ(bad.ProbeCount(), 1u);
}

// The optimistic start keeps a program from reporting an outage before anything has been measured.
// The first finished probe replaces the assumption.
TEST_F(ConnectivityTest, IsAssumedReachableUntilTheFirstProbeEnds) {
    LocalListener closed(Mode::NotListening);
    Connectivity connectivity(Local(closed));
    EXPECT_TRUE(connectivity.IsReachable());
    EXPECT_EQ(connectivity.ProbeCount(), 0u);
    connectivity.RefreshNow();
    EXPECT_FALSE(connectivity.IsReachable());
}

TEST_F(ConnectivityTest, SimulatedOfflineReportsUnreachableWithoutProbing) {
    LocalListener open(Mode::Listening);
    Connectivity connectivity(Local(open));
    ASSERT_TRUE(connectivity.RefreshNow());
    // Removes the connection that the first probe left waiting at the listener. Otherwise the
    // check for a connection made while offline would find this one.
    ASSERT_TRUE(open.TakePendingConnection());

    connectivity.SetSimulatedOffline(true);
    EXPECT_FALSE(connectivity.IsReachable()) << "no refresh needed";
    EXPECT_FALSE(connectivity.RefreshNow());
    EXPECT_FALSE(open.TakePendingConnection()) << "nothing connected while offline";
    // Still the one probe from before the switch: a refresh while offline returns false without
    // probing and is not counted.
    EXPECT_EQ(connectivity.ProbeCount(), 1u);

    connectivity.SetSimulatedOffline(false);
    EXPECT_TRUE(connectivity.IsReachable()) << "the last real answer returns";
    EXPECT_TRUE(connectivity.RefreshNow());
}

// Complements the test above: ending the switch must bring back the measured answer, not simply
// set the state to reachable.
TEST_F(ConnectivityTest, EndingSimulatedOfflineRestoresTheLastRealAnswer) {
    LocalListener closed(Mode::NotListening);
    Connectivity connectivity(Local(closed));
    ASSERT_FALSE(connectivity.RefreshNow());
    connectivity.SetSimulatedOffline(true);
    connectivity.SetSimulatedOffline(false);
    EXPECT_FALSE(connectivity.IsReachable()) << "a server that was down stays down";
}

TEST_F(ConnectivityTest, ChangesReachListenersOnlyThroughDeliverChangesOnTheCallingThread) {
    LocalListener open(Mode::Listening);
    Connectivity connectivity(Local(open));
    std::vector<InternetReachability> seen;
    std::vector<std::thread::id> threads;
    connectivity.changed.Subscribe([&](InternetReachability r) {
        seen.push_back(r);
        threads.push_back(std::this_thread::get_id());
    });

    // The thread is joined before the vectors are read, so they need no lock even if a change were
    // wrongly delivered over there.
    std::thread other([&] {
        connectivity.SetSimulatedOffline(true);
        connectivity.SetSimulatedOffline(false);  // back to reachable
        // The probe succeeds, which matches the state assumed from the start.
        connectivity.RefreshNow();                // no change: nothing queued
    });
    other.join();
    EXPECT_TRUE(seen.empty());

    connectivity.DeliverChanges();
    // Both changes arrive in order, although together they lead back to the starting state. The
    // queue keeps each step and not just the latest value.
    EXPECT_EQ(seen, (std::vector<InternetReachability>{
                        InternetReachability::NotReachable,
                        InternetReachability::ReachableViaLocalAreaNetwork}));
    for (const std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // The first delivery emptied the queue, so a second call must add nothing.
    connectivity.DeliverChanges();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ConnectivityTest, ChangesAreLogged) {
    LocalListener closed(Mode::NotListening);
    Connectivity connectivity(Local(closed));
    // The state turns from assumed reachable to unreachable, and that change is what gets logged.
    connectivity.RefreshNow();
    EXPECT_TRUE(log->Contains("127.0.0.1:" + std::to_string(closed.Port()) + " is not reachable"));
}

TEST_F(ConnectivityTest, TheProbeThreadWakesWhenSimulatedOfflineEndsAndStopsAtOnce) {
    LocalListener open(Mode::Listening);
    Connectivity connectivity(Local(open), NEVER_BY_PERIOD);
    connectivity.Start();
    // The first probe follows Start directly, without waiting for a period to pass.
    ASSERT_TRUE(connectivity.WaitForProbeCount(1, 10s));
    EXPECT_TRUE(connectivity.IsReachable());

    connectivity.SetSimulatedOffline(true);
    EXPECT_FALSE(connectivity.IsReachable());
    connectivity.SetSimulatedOffline(false);
    // The period is an hour, so a second probe within 10 seconds can only come from the switch
    // waking the thread.
    ASSERT_TRUE(connectivity.WaitForProbeCount(2, 10s)) << "the switch must wake the thread";
    EXPECT_TRUE(connectivity.IsReachable());
    ASSERT_TRUE(open.TakePendingConnection());
    ASSERT_TRUE(open.TakePendingConnection()) << "two probes reached the server";

    // The thread is now waiting for the next period, and Stop has to interrupt that wait.
    const auto began = std::chrono::steady_clock::now();
    connectivity.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_FALSE(connectivity.Running());
    // The cancel signal of Stop must not spoil a later synchronous probe.
    EXPECT_TRUE(connectivity.RefreshNow());
    // One probe from the start, one from the end of simulated offline and one from the refresh
    // just above.
    EXPECT_EQ(connectivity.ProbeCount(), 3u);
}

TEST_F(ConnectivityTest, StopEndsAProbeInFlight) {
    LocalListener silent(Mode::Saturated);
    // The probe's own time-out is 60 seconds, so a Stop that returns within 10 must have cancelled
    // it.
    Connectivity connectivity(Local(silent), {3600s, 60000ms});
    connectivity.Start();
    // Waits (without sleeping) until the probe's connect is under way.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!silent.ConnectAttemptInFlight() && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    // The loop also ends when its limit passes. Without a connect under way, the rest of the test
    // would prove nothing.
    ASSERT_TRUE(silent.ConnectAttemptInFlight());
    const auto began = std::chrono::steady_clock::now();
    connectivity.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_EQ(connectivity.ProbeCount(), 0u) << "an abandoned probe is not a result";
    // With no finished probe, the assumption from the start still stands.
    EXPECT_TRUE(connectivity.IsReachable());
}

TEST_F(ConnectivityTest, TheStandInServesUntilServicesAreInstalled) {
    // Current() gives a usable object even with no services installed. It runs no thread and
    // answers from its assumed state.
    Connectivity& standIn = Connectivity::Current();
    EXPECT_FALSE(standIn.Running());
    EXPECT_TRUE(standIn.IsReachable());
    standIn.SetSimulatedOffline(true);
    EXPECT_FALSE(Connectivity::Current().IsReachable());
    standIn.SetSimulatedOffline(false);
    EXPECT_TRUE(Connectivity::Current().IsReachable());
    // Empties the queue of the two changes made here, so that none is left over for a later
    // caller.
    standIn.DeliverChanges();
}

class DeviceServicesTest : public ::testing::Test {
protected:
    // Queued toasts are global. Clearing them before and after each test keeps one test's messages
    // out of the next.
    void SetUp() override { Toast::ClearQueued(); }
    void TearDown() override { Toast::ClearQueued(); }
    platform::test::TempDataFolder folder;
    ScopedLogCapture log;
};

TEST_F(DeviceServicesTest, TheFrameLoopDeliversChangesAndToastsAtTheStartOfAFrame) {
    LocalListener closed(Mode::NotListening);
    // Has to be set before the services are built, since they take the server's address and port
    // from it.
    BuildSettings::Set("productionBaseUrl", "https://127.0.0.1:" + std::to_string(closed.Port()));
    Simulation sim;
    std::vector<InternetReachability> changes;
    std::vector<std::string> toasts;
    {
        // The false keeps the background thread off, so the refresh below is the one source of
        // changes.
        DeviceServices services(sim.engine(), {NEVER_BY_PERIOD, false});
        ASSERT_EQ(&Connectivity::Current(), &services.connectivity());
        EXPECT_EQ(services.connectivity().Endpoint().port, closed.Port());
        services.connectivity().changed.Subscribe(
            [&](InternetReachability r) { changes.push_back(r); });
        // The subscriber refers to a local vector but is attached to a global event that outlives
        // the services, so it is cleared before the test returns.
        Toast::Shown().Subscribe([&](const std::string& text) { toasts.push_back(text); });

        EXPECT_FALSE(services.connectivity().RefreshNow());
        Toast::Show("No Internet Connection");
        EXPECT_TRUE(changes.empty());
        EXPECT_TRUE(toasts.empty());
        // A single step delivers both the change and the toast. Until then they are queued, as the
        // two empty checks show.
        sim.Step();
        EXPECT_EQ(changes, std::vector<InternetReachability>{InternetReachability::NotReachable});
        EXPECT_EQ(toasts, std::vector<std::string>{"No Internet Connection"});
    }
    Toast::Shown().Clear();
    EXPECT_FALSE(Connectivity::Current().Running()) << "the stand-in is back";
    Toast::Show("after removal");
    sim.Step();
    EXPECT_EQ(toasts.size(), 1u) << "the hook went with the services";
}

TEST_F(DeviceServicesTest, StartsProbingInTheBackgroundAndStopsOnRemoval) {
    LocalListener open(Mode::Listening);
    BuildSettings::Set("productionBaseUrl", "http://127.0.0.1:" + std::to_string(open.Port()));
    Simulation sim;
    // The true starts the probe thread during construction. The services are declared after the
    // simulation and so are destroyed first, while the engine they were given still exists.
    DeviceServices services(sim.engine(), {NEVER_BY_PERIOD, true});
    EXPECT_TRUE(services.connectivity().Running());
    EXPECT_TRUE(services.connectivity().WaitForProbeCount(1, 10s));
    EXPECT_TRUE(services.connectivity().IsReachable());
}

TEST_F(DeviceServicesTest, NoServerAddressIsLoggedAndNeverReachable) {
    Simulation sim;
    // This test sets no server address. The services are still created, log the problem and answer
    // each refresh with false.
    DeviceServices services(sim.engine(), {NEVER_BY_PERIOD, false});
    EXPECT_TRUE(log->Contains("no usable server address"));
    EXPECT_FALSE(services.connectivity().RefreshNow());
}

}  // namespace
