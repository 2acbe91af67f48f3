/*
 * Chooses a race vehicle's colour and applies it to a material made for this vehicle.
 * SetVehicleColor reads the text from the settings store or from the room, depending on viewId,
 * and passes the parsed colour to SetColor. The first SetColor that finds a material clones it;
 * later calls recolour the clone. The vehicles share the nextInstance counter so that their clone
 * names differ.
 */
#include "content/showroom/VehicleColor.h"

#include "content/showroom/VehiclePaint.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "core/Helper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rooms/Room.h"
#include "platform/rooms/RoomClient.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace Korvane {
namespace {

// Goes from view id to room object to owning player; a missing link at any stage gives null.
const platform::RoomPlayer* OwnerOf(int viewId) {
    const platform::RoomClient* rooms = platform::RoomClient::Current();
    const platform::Room* room = rooms ? rooms->CurrentRoom() : nullptr;
    const platform::NetworkObject* object = room ? room->Object(viewId) : nullptr;
    return object ? room->Player(object->owner) : nullptr;
}

/// The owner's published colour text, or nothing.
std::optional<std::string> OwnerColor(int viewId) {
    const platform::RoomPlayer* owner = OwnerOf(viewId);
    if (!owner) return std::nullopt;
    const auto found = owner->customProperties.find(GameConstants::VEHICLE_COLOR);
    if (found == owner->customProperties.end()) return std::nullopt;
    const std::string* text = found->second.AsString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

int nextInstance = 0;

}  // namespace

bool VehicleColor::IsMine() const {
    const platform::RoomPlayer* owner = viewId != 0 ? OwnerOf(viewId) : nullptr;
    return owner && owner->isLocal;
}

void VehicleColor::SetVehicleColor() {
    std::string text;
    if (viewId == 0) {
        text = VehiclePaint::SavedText(VehiclePaint::ModelName(
            GameEnums::vehicleType, GameEnums::carType, GameEnums::bikeType));
    } else {
        const std::optional<std::string> published = OwnerColor(viewId);
        platform::Log::Info("COLOR: {}", published.value_or(""));
        // Without a published colour the vehicle keeps its present paint, as it does when the text
        // does not parse.
        if (!published) return;
        text = *published;
    }
    if (const auto color = Helper::ColorFromHex(text)) SetColor(*color);
}

void VehicleColor::SetColor(platform::Color color) {
    // Kept even when there is no material to paint.
    SelectedColor = color;
    platform::Material* shared = VehiclePaint::PaintOf(bodyRenderer, materialIndex);
    if (!shared) return;
    // The shared paint stays as the showroom left it: this vehicle gets a copy of its own.
    if (instanceNumber == 0) {
        // Counting starts at 1 because 0 marks a vehicle without a copy: the first clone of "Body"
        // is "Body (Instance 1)".
        instanceNumber = ++nextInstance;
        const std::string own = fmt::format("{} (Instance {})", shared->name, instanceNumber);
        platform::Material& copy = platform::MaterialLibrary::Create(own);
        copy = *shared;
        // Set again because the assignment above also brings in the shared paint's name.
        copy.name = own;
        bodyRenderer->materialName = own;
        // Fetched again under the new name, so the colour below lands on the copy.
        shared = bodyRenderer->material();
    }
    shared->color = color;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::VehicleColor, VehicleColor,
                         f.Field("bodyRenderer", &Korvane::VehicleColor::bodyRenderer),
                         f.Field("materialIndex", &Korvane::VehicleColor::materialIndex),
                         f.Field("viewId", &Korvane::VehicleColor::viewId));
