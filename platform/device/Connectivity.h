#pragma once
// Whether the configured server can be reached, kept fresh by a probe thread and readable at
// any time from the main thread. Changes are queued and raised on the main thread by
// DeliverChanges() (the frame loop calls it; see DeviceServices). Until the first probe ends
// the server is assumed reachable, so a start-up does not flash a "no network" warning.
#include "platform/device/InternetReachability.h"
#include "platform/device/ServerEndpoint.h"
#include "platform/engine/Event.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class Connectivity {
public:
    struct Options {
        std::chrono::milliseconds period{3000};   ///< between background probes
        std::chrono::milliseconds timeout{1500};  ///< of one probe
    };

    /// An invalid endpoint (no server configured) is never reachable once probed.
    explicit Connectivity(ServerEndpoint endpoint, Options options);
    explicit Connectivity(ServerEndpoint endpoint) : Connectivity(std::move(endpoint), Options{}) {}
    ~Connectivity();
    Connectivity(const Connectivity&) = delete;
    Connectivity& operator=(const Connectivity&) = delete;

    /// Starts the probe thread; it probes at once, then every period.
    void Start();
    /// Wakes the thread, abandons a probe in flight and joins. Safe to call twice.
    void Stop();
    bool Running() const { return worker.joinable(); }

    /// Probes on the calling thread and publishes the result; returns whether it is reachable.
    bool RefreshNow();

    /// Any thread.
    bool IsReachable() const { return reachable.load(std::memory_order_acquire); }
    InternetReachability Reachability() const;
    /// Completed probes since construction (simulated-offline answers are not probes).
    uint64_t ProbeCount() const { return probeCount.load(std::memory_order_acquire); }
    /// Blocks until ProbeCount() reaches `count` or the time-out passes; true when it did.
    bool WaitForProbeCount(uint64_t count, std::chrono::milliseconds timeout);

    /// Plays "no network": while on, reports unreachable and does not probe. Switching it off
    /// restores the last probed answer and wakes the probe thread to confirm it at once.
    void SetSimulatedOffline(bool offline);
    bool SimulatedOffline() const { return simulatedOffline.load(std::memory_order_acquire); }

    /// Main thread: raises `changed` once per queued change, oldest first.
    void DeliverChanges();
    Event<InternetReachability> changed;

    const ServerEndpoint& Endpoint() const { return endpoint; }

    /// The service the game asks; a never-probing stand-in until one is installed.
    static Connectivity& Current();
    /// Main thread; nullptr restores the stand-in.
    static void SetCurrent(Connectivity* instance);

private:
    void Run();
    void Publish(bool probedReachable);
    void SetReachableLocked(bool value);

    const ServerEndpoint endpoint;
    const Options options;
    std::atomic<bool> reachable{true};
    std::atomic<bool> simulatedOffline{false};
    std::atomic<uint64_t> probeCount{0};

    std::mutex probeMutex;  ///< one probe at a time, so results publish in order
    std::mutex stateMutex;
    std::condition_variable wake;
    bool stopping = false;
    bool probeRequested = false;
    bool lastProbed = true;  ///< the last real answer (the start-up assumption before any)
    std::vector<InternetReachability> pendingChanges;
    std::condition_variable probed;

    int cancelFd = -1;  ///< eventfd; readable while Stop() is ending a probe
    std::thread worker;
};

}  // namespace platform
