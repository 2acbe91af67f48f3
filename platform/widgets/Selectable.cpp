/*
 * Tracks whether a widget may be operated and whether it is held down, and derives its tint from
 * both; disabling or destroying it clears the press here and in the UI input.
 */
#include "platform/widgets/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/UiSystem.h"

#include <fmt/format.h>

namespace platform {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

std::string Selectable::WhyNotInteractable() const {
    if (!interactable)
        return fmt::format("{} interactable is false", ComponentRegistry::Get().NameOf(*this));
    // The message dereferences blocker, so it relies on AllowsInteraction setting it whenever it
    // returns false.
    const CanvasGroup* blocker = nullptr;
    if (CanvasGroup::AllowsInteraction(gameObject(), &blocker)) return {};
    return fmt::format("CanvasGroup on {} has interactable false",
                       blocker->gameObject().transform().Path());
}

Color Selectable::StateTint() const {
    if (!IsInteractable()) return disabledColor;
    return pointerDown ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) pointerDown = true;
}

// Clears the press without asking IsInteractable, so a widget switched off while held does not
// stay pressed once switched on again.
void Selectable::OnPointerUp(const PointerEvent&) {
    pointerDown = false;
}

void Selectable::ReleaseInput() {
    pointerDown = false;
    if (UiSystem* ui = UiSystem::Of(engine())) ui->input().Forget(*this);
}

void Selectable::OnDisable() {
    ReleaseInput();
}

void Selectable::OnDestroy() {
    ReleaseInput();
}

}  // namespace platform
