/*
 * Registers LayoutElement's fields by name; LayoutGroup reads them, and a negative size there
 * falls through to the next source.
 */
#include "platform/widgets/LayoutElement.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

KV_REGISTER_COMPONENT(LayoutElement, f.Field("ignoreLayout", &LayoutElement::ignoreLayout),
                      f.Field("preferredWidth", &LayoutElement::preferredWidth),
                      f.Field("preferredHeight", &LayoutElement::preferredHeight));

}  // namespace platform
