/*
 * Shows and hides the object of a showroom entry.
 */
#include "content/showroom/AbstractVisualizer.h"

#include "platform/engine/GameObject.h"

namespace Korvane {

void AbstractVisualizer::Present(platform::Vector3 position, platform::Vector3 rotation,
                                 platform::Vector3 scale) {
    platform::Transform& placed = gameObject().transform();
    placed.localPosition = position;
    placed.SetLocalEulerAngles(rotation);
    placed.localScale = scale;
    // Activated last, so the object does not appear at its old placement first.
    gameObject().SetActive(true);
}

void AbstractVisualizer::OnEndVisualize() {
    gameObject().SetActive(false);
}

}  // namespace Korvane
