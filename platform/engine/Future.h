#pragma once
// The bridge between an asynchronous platform operation and a task. The operation keeps the
// Completion; the task awaits the Future. The operation never holds a coroutine handle, only
// the scheduler's ticket, so completing after the task was stopped does nothing.
#include "platform/engine/TaskScheduler.h"

#include <memory>
#include <optional>
#include <utility>

namespace platform {

template <typename T>
class Future;

template <typename T>
class Completion {
public:
    Completion() = default;
    /// Main thread only. The first call wins; later calls are ignored.
    void Complete(T value) {
        if (!state || state->value) return;
        state->value = std::move(value);
        if (state->scheduler && state->ticket) state->scheduler->Wake(state->ticket);
    }
    bool Completed() const { return state && state->value.has_value(); }
    /// Whether anyone still holds the future (a stopped task dropped it).
    bool Abandoned() const { return !state || state.use_count() == 1; }

private:
    friend class Future<T>;
    struct State {
        std::optional<T> value;
        TaskScheduler* scheduler = nullptr;
        WaitTicket ticket = 0;
    };
    std::shared_ptr<State> state;
};

template <typename T>
class Future {
public:
    /// A connected pair; give the completion to the operation, return the future to the caller.
    static std::pair<Future, Completion<T>> Make() {
        Future f;
        Completion<T> c;
        f.state = std::make_shared<typename Completion<T>::State>();
        c.state = f.state;
        return {std::move(f), std::move(c)};
    }
    static Future Ready(T value) {
        auto [f, c] = Make();
        c.Complete(std::move(value));
        return std::move(f);
    }

    bool IsReady() const { return state && state->value.has_value(); }
    bool await_ready() const noexcept { return IsReady(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        state->scheduler = h.promise().scheduler;
        state->ticket = state->scheduler->ParkAsync(h.promise().root, h);
    }
    T await_resume() { return std::move(*state->value); }

private:
    std::shared_ptr<typename Completion<T>::State> state;
};

}  // namespace platform
