// Networked objects made from template files by name, through the default template library.
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace platform::test {
namespace {

// Instantiates objects from JSON template files on a host client and checks what a guest in the
// same room sees. SetUp writes two templates into a temporary content root, then brings both
// clients into one room on a shared LoopbackService. Stepping the single Simulation moves both
// clients, so every wait goes through it. The content root and the default library are reached
// through static calls and outlive a test, which is why the fixture restores the one and clears
// the other.
class NetworkObjectsTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = DataFolder::ContentRoot();
        // The pid keeps test processes that run at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() /
               ("korvane-netobjects-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "prefabs");
        std::ofstream(root / "prefabs" / "Kart.json")
            << R"({"name": "Kart", "components": [{"type": "NetworkView"}],
                  "children": [{"name": "Body"}]})";
        std::ofstream(root / "prefabs" / "Plain.json") << R"({"name": "Plain"})";
        DataFolder::SetContentRoot(root);
        // Cleared once the new root is set, so nothing the library held before carries over into
        // this test.
        PrefabLibrary::Default().Clear();
        for (auto* c : {&host, &guest}) {
            *c = std::make_unique<RoomClient>(sim.engine(),
                                              std::make_unique<LoopbackBackend>(service));
            ASSERT_TRUE((*c)->Connect());
            ASSERT_TRUE(sim.SimulateUntil([&] { return (*c)->IsConnectedAndReady(); }, 5));
        }
        ASSERT_TRUE(host->CreateRoom(std::nullopt, {}));
        ASSERT_TRUE(sim.SimulateUntil([&] { return host->InRoom(); }, 5));
        // The room was created without a name, so the guest has to take it from the host.
        ASSERT_TRUE(guest->JoinRoom(host->CurrentRoom()->name));
        ASSERT_TRUE(sim.SimulateUntil([&] { return guest->InRoom(); }, 5));
    }
    void TearDown() override {
        // Clients go first, then one frame runs while library and folder are still in place. The
        // folder is deleted only after the content root has stopped pointing at it.
        host.reset();
        guest.reset();
        sim.Step();
        PrefabLibrary::Default().Clear();
        DataFolder::SetContentRoot(previous);
        std::filesystem::remove_all(root);
    }

    std::filesystem::path previous, root;
    Simulation sim;
    LoopbackService service{sim.engine()};
    std::unique_ptr<RoomClient> host, guest;
};

TEST_F(NetworkObjectsTemplatesTest, ATemplateIsFoundByItsNameOrItsPath) {
    for (const char* name : {"Kart", "prefabs/Kart.json"}) {
        GameObject* kart = NetworkObjects::Of(*host).Instantiate(name, {4, 0, 0}, {});
        ASSERT_NE(kart, nullptr) << name;
        EXPECT_EQ(kart->name, "Kart");
        const int id = kart->GetComponent<NetworkView>()->ViewId();
        ASSERT_TRUE(sim.SimulateUntil([&] { return NetworkObjects::Of(*guest).Find(id); }, 5));
        const GameObject& replica = NetworkObjects::Of(*guest).Find(id)->gameObject();
        EXPECT_EQ(replica.name, "Kart");
        EXPECT_NEAR(replica.transform().position().x, 4, 1e-5);
    }
}

TEST_F(NetworkObjectsTemplatesTest, WithoutATemplateOrAViewNothingIsLeftInTheRoom) {
    // Plain has a file but no NetworkView, Missing has no file, and the last name steps out of the
    // prefabs folder.
    for (const char* name : {"Plain", "Missing", "../Kart"})
        EXPECT_EQ(NetworkObjects::Of(*host).Instantiate(name, {}, {}), nullptr) << name;
    // Gives a wrongly sent object time to reach the guest; without these frames the guest's checks
    // could pass too early.
    sim.Step(5);
    EXPECT_TRUE(host->CurrentRoom()->objects.empty());
    EXPECT_TRUE(guest->CurrentRoom()->objects.empty());
    EXPECT_TRUE(NetworkObjects::Of(*guest).Views().empty());
}

}  // namespace
}  // namespace platform::test
