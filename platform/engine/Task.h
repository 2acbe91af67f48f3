#pragma once
// Step-wise tasks: C++20 coroutines owned by the TaskScheduler. A task starts with
// Component::StartTask (or TaskScheduler::Start); co_await on another Task runs it as a child
// and yields its Outcome. Only the scheduler resumes a suspended task, always on the main thread.
#include "platform/engine/Outcome.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class TaskScheduler;
using TaskId = uint64_t;

/// Identifies a started task; empty when default-constructed or after StopTask.
struct TaskHandle {
    TaskId id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

namespace detail {

struct TaskPromiseBase {
    TaskScheduler* scheduler = nullptr;    ///< set when the task is started or awaited
    TaskId root = 0;                       ///< the started task this frame runs under
    std::coroutine_handle<> continuation;  ///< the awaiting parent, if any
    std::string failure;
    bool failed = false;
    bool finished = false;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> self) noexcept {
            self.promise().OnFinished();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;
    /// Queues the parent (if any) for resumption and tells the scheduler.
    void OnFinished() noexcept;
};

template <typename T>
struct TaskPromise;

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return handle && handle.promise().finished; }
    Handle Raw() const { return handle; }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a task runs it as a child of the awaiting task.
    bool await_ready() const noexcept { return !handle || handle.promise().finished; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& child = handle.promise();
        child.scheduler = parent.promise().scheduler;
        child.root = parent.promise().root;
        child.continuation = parent;
        return handle;
    }
    Outcome<T> await_resume() {
        if (!handle) return Outcome<T>::Failure("task has no coroutine");
        return handle.promise().TakeOutcome();
    }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() { return Task<T>(Task<T>::Handle::from_promise(*this)); }
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    Outcome<T> TakeOutcome() {
        if (failed || !value) return Outcome<T>::Failure(failed ? failure : "task did not finish");
        return Outcome<T>::Success(std::move(*value));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() { return Task<void>(Task<void>::Handle::from_promise(*this)); }
    void return_void() {}
    Outcome<void> TakeOutcome() {
        if (failed) return Outcome<void>::Failure(failure);
        if (!finished) return Outcome<void>::Failure("task did not finish");
        return Outcome<void>::Success();
    }
};

}  // namespace detail
}  // namespace platform
