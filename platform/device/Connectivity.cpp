/*
 * Asks a server endpoint for an answer on a worker thread and turns the results into a flag plus a
 * queue of changes. Control runs from Run() through RefreshNow() and Publish() to
 * SetReachableLocked(), and DeliverChanges() later empties the queue on its caller's thread.
 * probeMutex is taken before stateMutex, so code that holds stateMutex must not call RefreshNow().
 */
#include "platform/device/Connectivity.h"

#include "platform/device/TcpProbe.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

Connectivity*& Installed() {
    static Connectivity* instance = nullptr;
    return instance;
}

void Signal(int fd) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

void Drain(int fd) {
    uint64_t value = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd, &value, sizeof value);
}

}  // namespace

Connectivity::Connectivity(ServerEndpoint target, Options chosen)
    : endpoint(std::move(target)), options(chosen) {
    // Non-blocking, so Drain() returns at once even when nothing was signalled. Without the
    // descriptor, Stop() has to wait until a running probe ends by itself.
    cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (cancelFd < 0) Log::Error("connectivity: no eventfd ({})", std::strerror(errno));
}

Connectivity::~Connectivity() {
    Stop();
    if (cancelFd >= 0) ::close(cancelFd);
}

void Connectivity::Start() {
    if (worker.joinable()) return;
    {
        std::lock_guard lock(stateMutex);
        stopping = false;
    }
    worker = std::thread([this] { Run(); });
}

// The worker can be blocked in two places: the condition variable ends its sleep and the eventfd
// ends its probe. The flag is set under the mutex so that it cannot slip in between the worker's
// check and its sleep.
void Connectivity::Stop() {
    if (!worker.joinable()) return;
    {
        std::lock_guard lock(stateMutex);
        stopping = true;
    }
    wake.notify_all();
    if (cancelFd >= 0) Signal(cancelFd);
    worker.join();
    // Re-armed only now, so a later RefreshNow is not taken for a cancelled probe.
    if (cancelFd >= 0) Drain(cancelFd);
}

void Connectivity::Run() {
    std::unique_lock lock(stateMutex);
    while (!stopping) {
        // Cleared before the probe, so a request that arrives while the lock is released is still
        // set at the wait below and starts another round at once.
        probeRequested = false;
        if (!simulatedOffline.load()) {
            // Publish() locks stateMutex itself, so holding it here would deadlock.
            lock.unlock();
            RefreshNow();
            lock.lock();
        }
        wake.wait_for(lock, options.period, [this] { return stopping || probeRequested; });
    }
}

bool Connectivity::RefreshNow() {
    std::lock_guard probeLock(probeMutex);
    if (simulatedOffline.load()) return false;  // already reported; nothing was probed
    const TcpProbe::Result result = TcpProbe::Probe(endpoint, options.timeout, cancelFd);
    // A cancelled probe is neither published nor counted; the previous answer stands.
    if (result == TcpProbe::Result::Cancelled) return IsReachable();
    Publish(result == TcpProbe::Result::Reachable);
    probed.notify_all();
    return IsReachable();
}

bool Connectivity::WaitForProbeCount(uint64_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(stateMutex);
    return probed.wait_for(lock, timeout, [&] { return probeCount.load() >= count; });
}

void Connectivity::Publish(bool probedReachable) {
    std::lock_guard lock(stateMutex);
    // Checked under the lock that SetSimulatedOffline takes, so a probe that ends just after
    // the switch went on cannot report the server back.
    lastProbed = probedReachable;
    probeCount.fetch_add(1, std::memory_order_acq_rel);
    SetReachableLocked(probedReachable && !simulatedOffline.load());
}

// The caller holds stateMutex. Only transitions are queued: from the initial true, the answers
// true, false, false, true queue two changes.
void Connectivity::SetReachableLocked(bool value) {
    if (reachable.load() == value) return;
    reachable.store(value, std::memory_order_release);
    // Reachability() reads the flag, so the store has to come first.
    pendingChanges.push_back(Reachability());
    Log::Info("connectivity: server {} is {}", endpoint.ToString(),
              value ? "reachable" : "not reachable");
}

InternetReachability Connectivity::Reachability() const {
    return IsReachable() ? InternetReachability::ReachableViaLocalAreaNetwork
                         : InternetReachability::NotReachable;
}

void Connectivity::SetSimulatedOffline(bool offline) {
    {
        std::lock_guard lock(stateMutex);
        if (simulatedOffline.load() == offline) return;
        simulatedOffline.store(offline, std::memory_order_release);
        Log::Info("connectivity: simulated offline {}", offline ? "on" : "off");
        // Back online, the last real answer holds until the probe the thread now runs.
        SetReachableLocked(offline ? false : lastProbed);
        probeRequested = !offline;
    }
    wake.notify_all();
}

void Connectivity::DeliverChanges() {
    std::vector<InternetReachability> changes;
    {
        std::lock_guard lock(stateMutex);
        // Taken out under the lock but raised without it, so a listener may call
        // SetSimulatedOffline(). A change it causes waits for the next delivery.
        changes.swap(pendingChanges);
    }
    for (const InternetReachability change : changes)
        changed.Raise(change);
}

Connectivity& Connectivity::Current() {
    if (Connectivity* instance = Installed()) return *instance;
    static Connectivity standIn(ServerEndpoint{}, Options{});
    return standIn;
}

// The pointer is not owned; whoever installs an instance must clear it before destroying that
// instance.
void Connectivity::SetCurrent(Connectivity* instance) {
    Installed() = instance;
}

}  // namespace platform
