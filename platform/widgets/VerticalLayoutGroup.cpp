/*
 * Registers VerticalLayoutGroup as a component with the fields LayoutGroup declares.
 */
#include "platform/widgets/VerticalLayoutGroup.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

KV_REGISTER_COMPONENT(VerticalLayoutGroup, LayoutGroup::Fields(f));

}  // namespace platform
