/*
 * Registers the tutorial page with the base UI fields alone.
 */
#include "screens/TutorialScreen.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::UI::TutorialScreen, TutorialScreen, UISystem::BaseUI::Fields(f));
