/*
 * Registers the sub-panel component with the BaseUI fields, adding none itself.
 */
#include "ui/Module.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(UISystem::Module, Module, UISystem::BaseUI::Fields(f));
