#include "content/showroom/CarVisualizer.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void CarVisualizer::OnEndVisualize() {
    gameObject().SetActive(false);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CarVisualizer, CarVisualizer,
                         f.Field("FinalPosition", &Korvane::CarVisualizer::FinalPosition),
                         f.Field("FinalRotation", &Korvane::CarVisualizer::FinalRotation),
                         f.Field("FinalScale", &Korvane::CarVisualizer::FinalScale));
