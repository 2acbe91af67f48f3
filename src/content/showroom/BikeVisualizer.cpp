#include "content/showroom/BikeVisualizer.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void BikeVisualizer::OnEndVisualize() {
    gameObject().SetActive(false);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BikeVisualizer, BikeVisualizer,
                         f.Field("FinalPosition", &Korvane::BikeVisualizer::FinalPosition),
                         f.Field("FinalRotation", &Korvane::BikeVisualizer::FinalRotation),
                         f.Field("FinalScale", &Korvane::BikeVisualizer::FinalScale));
