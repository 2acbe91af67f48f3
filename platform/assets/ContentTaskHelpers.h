#pragma once
// Small pieces the content system's tasks share: flattening the outcome of awaiting a task
// that itself returns an outcome, and failing an operation whose task ended without finishing
// it (stopped, or the system went).
#include "platform/engine/Outcome.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace platform::detail {

template <typename T>
Outcome<T> Flat(Outcome<Outcome<T>> nested) {
    if (!nested) return Outcome<T>::Failure(nested.Error());
    return std::move(nested).Value();
}

template <typename State>
struct FinishGuard {
    std::shared_ptr<State> op;
    ~FinishGuard() {
        using Result = std::remove_cvref_t<decltype(*op->result)>;
        if (op && !op->result) op->Finish(Result::Failure("the content system stopped"));
    }
};

}  // namespace platform::detail
