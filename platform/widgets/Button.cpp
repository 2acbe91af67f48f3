/*
 * Raises onClick for pointer clicks and for code calling Press through one check, so a disabled
 * button stays silent either way.
 */
#include "platform/widgets/Button.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

KV_REGISTER_COMPONENT(Button, Selectable::Fields(f));

}  // namespace platform
