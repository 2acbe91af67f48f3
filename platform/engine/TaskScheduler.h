#pragma once
// Owns every started task and every suspended coroutine handle, and is the only thing that
// resumes them. A wait is a ticket: a task's frame is resumed only if its task is still alive
// and the ticket is the task's current one, so a late completion is dropped, never resumed
// into a destroyed frame.
#include "platform/engine/Task.h"

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace platform {

class Time;
using WaitTicket = uint64_t;

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Runs the task at once up to its first wait; `owner` (may be null) stops it when destroyed.
    TaskHandle Start(Task<void> task, const void* owner = nullptr);
    /// Destroys the task's frame and the frames of the tasks it awaits. Safe from inside the task
    /// itself (the frame is destroyed once it next suspends) and for finished or unknown handles.
    void Stop(TaskHandle handle);
    void StopOwnedBy(const void* owner);
    void StopAll();
    bool IsRunning(TaskHandle handle) const;
    size_t TaskCount() const { return roots.size(); }

    /// The frame's pass: resumes tasks whose wait is over, then everything queued meanwhile.
    void RunFrame();
    /// Resumes the tasks waiting for a fixed step; called after each fixed step.
    void RunFixedStep();

    // Used by the awaitables; `root` comes from the suspending frame's promise.
    void ParkNextFrame(TaskId root, std::coroutine_handle<> frame);
    void ParkFixedStep(TaskId root, std::coroutine_handle<> frame);
    void ParkScaled(TaskId root, std::coroutine_handle<> frame, double seconds);
    void ParkRealtime(TaskId root, std::coroutine_handle<> frame, double seconds);
    void ParkUntil(TaskId root, std::coroutine_handle<> frame, std::function<bool()> condition);
    /// Parks for an asynchronous completion; Wake(ticket) on the main thread queues the resume.
    WaitTicket ParkAsync(TaskId root, std::coroutine_handle<> frame);
    void Wake(WaitTicket ticket);
    /// A child finished: its parent resumes in this pass, not inside the child's resume.
    void QueueResume(TaskId root, std::coroutine_handle<> frame);
    void RootFinished(TaskId root);

private:
    struct Root {
        std::coroutine_handle<> frame;  ///< the started coroutine; destroying it ends the task
        const void* owner = nullptr;
        WaitTicket ticket = 0;  ///< the one wait this task is parked in, 0 while running
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    struct Parked {
        TaskId root;
        WaitTicket ticket;
        std::coroutine_handle<> frame;
    };
    struct Timed {
        double deadline;
        Parked parked;
        bool operator>(const Timed& o) const { return deadline > o.deadline; }
    };
    struct Conditional {
        Parked parked;
        std::function<bool()> condition;
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    Parked Park(TaskId root, std::coroutine_handle<> frame);
    bool IsCurrent(const Parked& p) const;
    void Resume(const Parked& p);
    void Drain();
    void Destroy(TaskId id);
    static void ReleaseDue(TimedQueue& queue, double now, std::deque<Parked>& ready);

    const Time& time;
    TaskId nextTaskId = 0;
    WaitTicket nextTicket = 0;
    std::unordered_map<TaskId, Root> roots;
    std::unordered_multimap<const void*, TaskId> byOwner;
    std::vector<Parked> nextFrame;
    std::vector<Parked> fixedStep;
    TimedQueue scaled;
    TimedQueue realtime;
    std::vector<Conditional> conditional;
    std::unordered_map<WaitTicket, Parked> async;
    std::deque<Parked> ready;
    bool draining = false;
};

}  // namespace platform
