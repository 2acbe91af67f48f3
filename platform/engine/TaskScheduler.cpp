/*
 * Runs coroutine tasks by moving parked frames from wait lists into one ready queue and resuming
 * them from there. Start runs a task directly up to its first suspension; after that each wait
 * parks the frame under a fresh ticket, and RunFrame, RunFixedStep or Wake moves it to the queue
 * that Drain empties. Stopping a task leaves its entries in the frame, timed and condition lists,
 * because an entry whose ticket no longer matches a living task is dropped later.
 */
#include "platform/engine/TaskScheduler.h"

#include "platform/engine/Assert.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <exception>

namespace platform {

namespace detail {

void TaskPromiseBase::unhandled_exception() noexcept {
    failed = true;
    try {
        // Called while the exception is being handled, so a bare throw raises it again and the
        // catch clauses can sort it by type.
        throw;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    Log::Error("task failed: {}", failure);
}

void TaskPromiseBase::OnFinished() noexcept {
    finished = true;
    if (!scheduler) return;
    if (continuation) {
        scheduler->QueueResume(root, continuation);
    } else {
        scheduler->RootFinished(root);
    }
}

}  // namespace detail

TaskScheduler::TaskScheduler(const Time& frameTime) : time(frameTime) {}

TaskScheduler::~TaskScheduler() {
    StopAll();
}

TaskHandle TaskScheduler::Start(Task<void> task, const void* owner) {
    if (!task.Valid()) return {};
    const TaskId id = ++nextTaskId;
    auto handle = task.Release();
    handle.promise().scheduler = this;
    handle.promise().root = id;
    // The entry must exist before the first resume, since Resume and Park look the task up by id.
    roots.emplace(id, Root{handle, owner});
    if (owner) byOwner.emplace(owner, id);
    Resume(Parked{id, 0, handle});
    // A task that ran to its end without waiting has already been destroyed by Resume, so the
    // caller gets an empty handle.
    if (!roots.contains(id)) return {};
    return TaskHandle{id};
}

void TaskScheduler::Stop(TaskHandle handle) {
    auto it = roots.find(handle.id);
    if (it == roots.end()) return;
    // A frame that is executing cannot be destroyed, so the stop is only recorded and Resume
    // destroys the task once control returns.
    if (it->second.running) {
        it->second.stopRequested = true;
        return;
    }
    Destroy(handle.id);
}

void TaskScheduler::StopOwnedBy(const void* owner) {
    if (!owner) return;
    // Ids are copied first because Stop may erase from byOwner and invalidate the range being
    // walked.
    std::vector<TaskId> owned;
    auto [first, last] = byOwner.equal_range(owner);
    for (auto it = first; it != last; ++it)
        owned.push_back(it->second);
    for (TaskId id : owned)
        Stop(TaskHandle{id});
}

void TaskScheduler::StopAll() {
    std::vector<TaskId> all;
    all.reserve(roots.size());
    for (const auto& [id, root] : roots)
        all.push_back(id);
    for (TaskId id : all)
        Stop(TaskHandle{id});
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    auto it = roots.find(handle.id);
    return it != roots.end() && !it->second.finished && !it->second.stopRequested;
}

void TaskScheduler::Destroy(TaskId id) {
    auto it = roots.find(id);
    if (it == roots.end()) return;
    Root root = it->second;
    // The entry goes before the frame is destroyed, so destructors of the frame's locals that call
    // back here find the task gone.
    roots.erase(it);
    if (root.ticket) async.erase(root.ticket);
    if (root.owner) {
        auto [first, last] = byOwner.equal_range(root.owner);
        for (auto o = first; o != last; ++o) {
            if (o->second == id) {
                byOwner.erase(o);
                break;
            }
        }
    }
    // Destroying the started frame destroys the child tasks it holds as locals.
    root.frame.destroy();
}

TaskScheduler::Parked TaskScheduler::Park(TaskId root, std::coroutine_handle<> frame) {
    auto it = roots.find(root);
    KV_ASSERT(it != roots.end(), "a task parked after its task was stopped");
    const WaitTicket ticket = ++nextTicket;
    // Overwriting the ticket makes this the task's only valid wait; entries parked earlier stop
    // matching.
    if (it != roots.end()) it->second.ticket = ticket;
    return Parked{root, ticket, frame};
}

bool TaskScheduler::IsCurrent(const Parked& p) const {
    auto it = roots.find(p.root);
    return it != roots.end() && it->second.ticket == p.ticket && !it->second.stopRequested;
}

void TaskScheduler::ParkNextFrame(TaskId root, std::coroutine_handle<> frame) {
    nextFrame.push_back(Park(root, frame));
}

void TaskScheduler::ParkFixedStep(TaskId root, std::coroutine_handle<> frame) {
    fixedStep.push_back(Park(root, frame));
}

void TaskScheduler::ParkScaled(TaskId root, std::coroutine_handle<> frame, double seconds) {
    scaled.push(Timed{time.time + seconds, Park(root, frame)});
}

void TaskScheduler::ParkRealtime(TaskId root, std::coroutine_handle<> frame, double seconds) {
    realtime.push(Timed{time.unscaledTime + seconds, Park(root, frame)});
}

void TaskScheduler::ParkUntil(TaskId root, std::coroutine_handle<> frame,
                              std::function<bool()> condition) {
    conditional.push_back(Conditional{Park(root, frame), std::move(condition)});
}

WaitTicket TaskScheduler::ParkAsync(TaskId root, std::coroutine_handle<> frame) {
    Parked p = Park(root, frame);
    async.emplace(p.ticket, p);
    return p.ticket;
}

void TaskScheduler::Wake(WaitTicket ticket) {
    auto it = async.find(ticket);
    // A repeated wake, or one for a destroyed task, finds no entry and does nothing.
    if (it == async.end()) return;
    ready.push_back(it->second);
    async.erase(it);
}

void TaskScheduler::QueueResume(TaskId root, std::coroutine_handle<> frame) {
    auto it = roots.find(root);
    if (it == roots.end()) return;
    const WaitTicket ticket = ++nextTicket;
    it->second.ticket = ticket;
    ready.push_back(Parked{root, ticket, frame});
}

void TaskScheduler::RootFinished(TaskId root) {
    auto it = roots.find(root);
    // Reached from the frame's final suspension, so it only marks the task; Resume destroys it
    // after control returns.
    if (it != roots.end()) it->second.finished = true;
}

void TaskScheduler::Resume(const Parked& p) {
    auto it = roots.find(p.root);
    if (it == roots.end()) return;
    // Tickets start at 1, so 0 matches no queued entry while the task runs.
    it->second.ticket = 0;
    it->second.running = true;
    p.frame.resume();
    // Looked up again because the resumed code may start tasks, and an insertion can rehash the
    // map and invalidate the iterator.
    it = roots.find(p.root);
    if (it == roots.end()) return;
    it->second.running = false;
    if (it->second.finished || it->second.stopRequested) Destroy(p.root);
}

void TaskScheduler::ReleaseDue(TimedQueue& queue, double now, std::deque<Parked>& out) {
    while (!queue.empty() && queue.top().deadline <= now) {
        out.push_back(queue.top().parked);
        queue.pop();
    }
}

void TaskScheduler::RunFrame() {
    KV_PROFILE_SCOPE("TaskScheduler::RunFrame");
    std::vector<Parked> frameWaiters;
    // Swapped out so that a task parking for the next frame during Drain lands in the emptied list
    // and waits for the next pass.
    frameWaiters.swap(nextFrame);
    for (const Parked& p : frameWaiters)
        ready.push_back(p);
    ReleaseDue(scaled, time.time, ready);
    ReleaseDue(realtime, time.unscaledTime, ready);
    // Compacted in place: conditions only read state, so nothing parks while we walk.
    size_t kept = 0;
    // With current waits A, B, C and only B true, B goes to the ready queue, C moves into slot 1
    // and kept ends at 2.
    for (size_t i = 0; i < conditional.size(); ++i) {
        Conditional& c = conditional[i];
        if (!IsCurrent(c.parked)) continue;
        if (c.condition()) {
            ready.push_back(c.parked);
        } else {
            if (kept != i) conditional[kept] = std::move(c);
            ++kept;
        }
    }
    conditional.resize(kept);
    Drain();
}

void TaskScheduler::RunFixedStep() {
    if (fixedStep.empty()) return;
    std::vector<Parked> waiters;
    waiters.swap(fixedStep);
    for (const Parked& p : waiters)
        ready.push_back(p);
    Drain();
}

void TaskScheduler::Drain() {
    // A nested call returns at once; the outer loop picks up whatever was queued meanwhile.
    if (draining) return;
    draining = true;
    while (!ready.empty()) {
        Parked p = ready.front();
        ready.pop_front();
        if (IsCurrent(p)) Resume(p);
    }
    draining = false;
}

}  // namespace platform
