#include "race/RaceScreensSample.h"

#include "core/GameEnums.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void RaceScreensSample::OnCreate() {
    GameEnums::raceItem = static_cast<RaceItem>(raceItem);
    GameEnums::vehicleType = static_cast<VehicleType>(vehicleType);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RaceScreensSample, RaceScreensSample,
                         f.Field("raceItem", &Korvane::RaceScreensSample::raceItem),
                         f.Field("vehicleType", &Korvane::RaceScreensSample::vehicleType));
