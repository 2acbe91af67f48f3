#pragma once
// What a task can wait for: the next frame, scaled or unscaled seconds, a condition, or the
// next fixed step. Each parks the awaiting frame with its task's scheduler.
#include "platform/engine/TaskScheduler.h"

#include <functional>
#include <utility>

namespace platform {

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().scheduler->ParkNextFrame(h.promise().root, h);
    }
    void await_resume() const noexcept {}
};

struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().scheduler->ParkFixedStep(h.promise().root, h);
    }
    void await_resume() const noexcept {}
};

/// Waits in scaled time: stands still while the time scale is 0. Resumes on the first frame at
/// or after the deadline, never in the frame it was started.
struct WaitSeconds {
    double seconds;  ///< scaled seconds
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().scheduler->ParkScaled(h.promise().root, h, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits in unscaled time, unaffected by the time scale.
struct WaitRealtime {
    double seconds;  ///< unscaled seconds
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().scheduler->ParkRealtime(h.promise().root, h, seconds);
    }
    void await_resume() const noexcept {}
};

/// Continues at once when the condition already holds, else checks it once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || condition(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().scheduler->ParkUntil(h.promise().root, h, std::move(condition));
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
