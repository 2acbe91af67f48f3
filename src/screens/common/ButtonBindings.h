#pragma once
// The click handlers a screen attaches to its buttons, detached together when it goes.
#include "platform/engine/Event.h"

#include <functional>
#include <vector>

namespace platform {
class Button;
}

namespace Korvane::UI {

class ButtonBindings {
public:
    ButtonBindings() = default;
    ButtonBindings(const ButtonBindings&) = delete;
    ButtonBindings& operator=(const ButtonBindings&) = delete;
    ~ButtonBindings() { Clear(); }

    /// A null button (not in the layout) is skipped.
    void Bind(platform::Button* button, std::function<void()> handler);
    void Clear();

private:
    struct Binding {
        platform::Button* button;
        platform::SubscriptionId id;
    };
    std::vector<Binding> bindings;
};

}  // namespace Korvane::UI
