#pragma once
// One call of an animation event as a scene writes it: a method (by name, see
// AnimationEventMethods) of the object at `target`, a path relative to the object that holds
// the event ("" for that object itself), with an optional argument.
#include <string>
#include <variant>

namespace UISystem {

struct AnimationEventCall {
    using Argument = std::variant<std::monostate, bool, float, std::string>;

    std::string target;
    std::string method;
    Argument argument;
};

}  // namespace UISystem
