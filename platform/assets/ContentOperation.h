#pragma once
// The handle of one asynchronous content operation: whether it is done, its download status,
// its result as a value, a future to await it by, and Release. Copies share one operation.
// Main thread only.
#include "platform/assets/DownloadStatus.h"
#include "platform/engine/Future.h"
#include "platform/engine/Outcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class ContentOperation {
public:
    struct State {
        std::optional<Outcome<T>> result;
        DownloadStatus finalStatus;
        std::function<DownloadStatus()> liveStatus;  ///< while running; null: nothing to download
        std::vector<Completion<bool>> waiters;
        std::vector<std::function<void(const Outcome<T>&)>> callbacks;
        std::function<void()> stop;  ///< ends the work of an unfinished operation
        bool released = false;

        void Finish(Outcome<T> outcome) {
            if (result) return;
            finalStatus = liveStatus ? liveStatus() : DownloadStatus{};
            finalStatus.isDone = true;
            if (outcome.Ok()) finalStatus.downloadedBytes = finalStatus.totalBytes;
            liveStatus = nullptr;
            stop = nullptr;
            result = std::move(outcome);
            std::vector<Completion<bool>> waiting = std::move(waiters);
            for (Completion<bool>& waiter : waiting)
                waiter.Complete(true);
            // A callback may release the operation: they read a copy of the result.
            if (callbacks.empty()) return;
            auto calling = std::move(callbacks);
            const Outcome<T> done = *result;
            for (auto& callback : calling)
                callback(done);
        }
    };

    ContentOperation() = default;
    explicit ContentOperation(std::shared_ptr<State> shared) : state(std::move(shared)) {}
    static ContentOperation Failed(std::string why) {
        ContentOperation op(std::make_shared<State>());
        op.state->Finish(Outcome<T>::Failure(std::move(why)));
        return op;
    }

    /// Whether it refers to an operation that was not released.
    bool Valid() const { return state && !state->released; }
    bool IsDone() const { return state && (state->result.has_value() || state->released); }
    DownloadStatus GetDownloadStatus() const {
        if (!state) return {};
        if (state->result) return state->finalStatus;
        return state->liveStatus ? state->liveStatus() : DownloadStatus{};
    }
    /// The result; a failure while running or once released.
    const Outcome<T>& Result() const {
        static const Outcome<T> running = Outcome<T>::Failure("the operation has not finished");
        static const Outcome<T> released = Outcome<T>::Failure("the operation was released");
        if (!state || state->released) return released;
        return state->result ? *state->result : running;
    }
    /// Completes when the operation is done (at once when it already is).
    Future<bool> WhenDone() const {
        if (!state || state->result) return Future<bool>::Ready(true);
        auto [future, completion] = Future<bool>::Make();
        state->waiters.push_back(std::move(completion));
        return std::move(future);
    }
    /// Runs `callback` with the result when the operation is done (at once when it already is).
    void Then(std::function<void(const Outcome<T>&)> callback) const {
        if (!state) return;
        if (state->result || state->released) return callback(Result());
        state->callbacks.push_back(std::move(callback));
    }
    /// Ends unfinished work and drops the result. Loaded packs stay open (their templates may
    /// still be spawning objects); an instantiated object is not destroyed.
    void Release() {
        if (!state || state->released) return;
        if (!state->result) {
            auto stop = std::move(state->stop);
            state->Finish(Outcome<T>::Failure("the operation was released"));
            if (stop) stop();
        }
        state->released = true;
        state->result.reset();
    }

private:
    std::shared_ptr<State> state;
};

}  // namespace platform
