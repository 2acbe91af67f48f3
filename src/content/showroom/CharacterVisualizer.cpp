/*
 * Shows a character by activating its object, leaving its placement alone, and registers the
 * component without fields.
 */
#include "content/showroom/CharacterVisualizer.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void CharacterVisualizer::OnStartVisualize() {
    gameObject().SetActive(true);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CharacterVisualizer, CharacterVisualizer);
