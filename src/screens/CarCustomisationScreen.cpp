/*
 * Registers the car hub screen with the fields of CustomisationHubScreen, adding none of its own.
 */
#include "screens/CarCustomisationScreen.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "ui/Popup.h"

KV_REGISTER_COMPONENT_AS(Korvane::UI::CarCustomisationScreen, CarCustomisationScreen,
                         Korvane::UI::CustomisationHubScreen::Fields(f));
