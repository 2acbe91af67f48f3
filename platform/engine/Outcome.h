/*
 * Carries a value or an error text back to the caller, who tests Ok() before reading either. The
 * void form has no value to test, so it tracks failure with a flag instead.
 */
#pragma once
// The result of a task or operation as a value: either a value or a failure text.
#include <optional>
#include <string>
#include <utility>

namespace platform {

template <typename T>
class Outcome {
public:
    // A default-built Outcome is not Ok and has an empty error text, whereas the void form starts
    // as a success.
    Outcome() = default;
    static Outcome Success(T value) {
        Outcome o;
        o.result = std::move(value);
        return o;
    }
    static Outcome Failure(std::string why) {
        Outcome o;
        o.failure = std::move(why);
        return o;
    }

    bool Ok() const { return result.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Requires Ok(): dereferencing an empty optional is undefined behaviour.
    T& Value() & { return *result; }
    T&& Value() && { return std::move(*result); }
    const T& Value() const& { return *result; }
    T ValueOr(T fallback) const { return result ? *result : std::move(fallback); }
    const std::string& Error() const { return failure; }

private:
    std::optional<T> result;
    std::string failure;
};

template <>
class Outcome<void> {
public:
    Outcome() = default;
    static Outcome Success() { return {}; }
    static Outcome Failure(std::string why) {
        Outcome o;
        o.failed = true;
        o.failure = std::move(why);
        return o;
    }
    bool Ok() const { return !failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return failure; }

private:
    // Separate from the text, so a failure with an empty message still counts as one.
    bool failed = false;
    std::string failure;
};

}  // namespace platform
