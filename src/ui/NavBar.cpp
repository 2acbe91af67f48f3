/*
 * Registers the bar component with the BaseUI fields, adding none itself.
 */
#include "ui/NavBar.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(UISystem::NavBar, NavBar, UISystem::BaseUI::Fields(f));
