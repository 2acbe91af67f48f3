// Two players in one room over the in-process service: the colour the owner of a vehicle painted
// in the garage is the colour the other player's replica of that vehicle wears.
#include "content/showroom/VehicleColor.h"
#include "content/showroom/VehiclePaint.h"
#include "core/GameConstants.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SettingsStore.h"
#include "src/network/NetworkFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvane::Tests {
namespace {

class VehicleColorRoomTest : public NetworkFixture {
protected:
    /// A replica of the networked vehicle `viewId` with the Zonda's paint.
    VehicleColor* Replica(int viewId) {
        platform::GameObject* vehicle = platform::GameObject::Create("Zonda");
        objects.push_back(vehicle);
        auto* body = vehicle->AddComponent<platform::MeshRenderer>();
        body->materialName = "Materials/PaintZonda";
        auto* paint = vehicle->AddComponent<VehicleColor>();
        paint->bodyRenderer = body;
        paint->viewId = viewId;
        return paint;
    }
};

TEST_F(VehicleColorRoomTest, TheOpponentSeesTheColourTheOwnerPaintedInTheGarage) {
    // The owner paints the Zonda in the garage and publishes the saved text with his seat, as
    // matchmaking does with the chosen model's colour.
    const platform::Color red{0xE5 / 255.0f, 0x39 / 255.0f, 0x35 / 255.0f, 1};
    const std::string saved = VehiclePaint::Save("Zonda", red);
    auto owner = NewClient("owner");
    ASSERT_TRUE(Connected(*owner));
    ASSERT_TRUE(owner->SetPlayerProperties({{std::string(GameConstants::VEHICLE_COLOR), saved}}));
    ASSERT_TRUE(
        owner->CreateRoom(std::nullopt, MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
    ASSERT_TRUE(Until([&] { return owner->InRoom(); }));
    // The other device has nothing saved for the Zonda: what it shows comes from the room.
    platform::SettingsStore::Current().DeleteKey("Zonda");

    ASSERT_TRUE(Connected(*client));
    ASSERT_TRUE(client->JoinRoom(owner->CurrentRoom()->name));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    const auto viewId = owner->Instantiate("vehicles/cars/Zonda.json", {});
    ASSERT_TRUE(viewId.has_value());
    ASSERT_TRUE(Until([&] { return client->CurrentRoom()->Object(*viewId) != nullptr; }));

    VehicleColor* replica = Replica(*viewId);
    replica->SetVehicleColor();
    EXPECT_FALSE(replica->IsMine());
    EXPECT_NEAR(replica->SelectedColor.r, red.r, 1e-4);
    EXPECT_NEAR(replica->SelectedColor.g, red.g, 1e-4);
    EXPECT_NEAR(replica->bodyRenderer->material()->color.b, red.b, 1e-4);
    // Only this vehicle is painted: the shared paint of the showroom stays white.
    EXPECT_EQ(platform::MaterialLibrary::Load("Materials/PaintZonda")->color.g, 1);

    // On the owner's device the same vehicle is his own.
    platform::RoomClient::SetCurrent(owner.get());
    EXPECT_TRUE(Replica(*viewId)->IsMine());
    platform::RoomClient::SetCurrent(client.get());
}

TEST_F(VehicleColorRoomTest, AnOwnerWithoutAColourLeavesThePaintAsItIs) {
    auto owner = NewClient("owner");
    ASSERT_TRUE(Connected(*owner));
    ASSERT_TRUE(
        owner->CreateRoom(std::nullopt, MultiplayerManager::RaceRoomOptions(Race(), LobbyKeys())));
    ASSERT_TRUE(Until([&] { return owner->InRoom(); }));
    ASSERT_TRUE(Connected(*client));
    ASSERT_TRUE(client->JoinRoom(owner->CurrentRoom()->name));
    ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    const auto viewId = owner->Instantiate("vehicles/cars/Zonda.json", {});
    ASSERT_TRUE(viewId.has_value());
    ASSERT_TRUE(Until([&] { return client->CurrentRoom()->Object(*viewId) != nullptr; }));

    VehicleColor* replica = Replica(*viewId);
    replica->SelectedColor = platform::Color::Blue();
    replica->SetVehicleColor();
    EXPECT_EQ(replica->SelectedColor.b, 1);
    EXPECT_EQ(replica->SelectedColor.r, 0);
}

}  // namespace
}  // namespace Korvane::Tests
