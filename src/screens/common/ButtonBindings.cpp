#include "screens/common/ButtonBindings.h"

#include "platform/widgets/Button.h"

namespace Korvane::UI {

void ButtonBindings::Bind(platform::Button* button, std::function<void()> handler) {
    if (button) bindings.push_back({button, button->onClick.Subscribe(std::move(handler))});
}

void ButtonBindings::Clear() {
    for (const Binding& binding : bindings)
        binding.button->onClick.Unsubscribe(binding.id);
    bindings.clear();
}

}  // namespace Korvane::UI
