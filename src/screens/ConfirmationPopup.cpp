/*
 * Registers the popup for use in layouts with the base UI fields alone, since it adds none.
 */
#include "screens/ConfirmationPopup.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::UI::ConfirmationPopup, ConfirmationPopup,
                         UISystem::BaseUI::Fields(f));
