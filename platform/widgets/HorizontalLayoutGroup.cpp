/*
 * Registers the horizontal group with the fields of LayoutGroup, adding none.
 */
#include "platform/widgets/HorizontalLayoutGroup.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

KV_REGISTER_COMPONENT(HorizontalLayoutGroup, LayoutGroup::Fields(f));

}  // namespace platform
