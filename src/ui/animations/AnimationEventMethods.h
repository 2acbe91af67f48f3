#pragma once
// The methods an animation event may call from scene data, by name: what each does to its
// target object and which argument it takes. The loader checks names and arguments; code that
// needs another method adds it with Add before its scenes load.
#include "ui/animations/AnimationEvent.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}

namespace UISystem {

class AnimationEventMethods {
public:
    enum class ArgumentKind { None, Bool, Number, Text };
    using Action = std::function<void(platform::GameObject& target,
                                      const AnimationEventCall::Argument& argument)>;
    struct Method {
        ArgumentKind argument = ArgumentKind::None;
        Action action;
    };

    static const Method* Find(std::string_view name);
    static void Add(std::string name, ArgumentKind argument, Action action);
    /// The known names, for messages: "Hide, Press, ...".
    static std::string Names();

    /// Appends one callback per call to each event; a call finds its target below `owner`
    /// when it fires, so a target destroyed in between is skipped (and logged), not touched.
    static void Bind(std::vector<AnimationEvent>& events, platform::GameObject& owner);
    /// The calls whose target path names no object below `owner` now ("Content/Gone").
    static std::vector<std::string> Unresolved(const std::vector<AnimationEvent>& events,
                                               const platform::GameObject& owner);
};

}  // namespace UISystem
