#pragma once
// One visitor from several lambdas, for std::visit over a message variant.

namespace platform {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Clang before 17 does not deduce an aggregate's template arguments by itself.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace platform
