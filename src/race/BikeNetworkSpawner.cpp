#include "race/BikeNetworkSpawner.h"

#include "content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/ResultAnimHandler.h"

#include <stdexcept>
#include <utility>

namespace Korvane {

void BikeNetworkSpawner::InstallTemplateSource() {
    platform::NetworkObjects* objects = platform::NetworkObjects::Current();
    if (!objects) return;
    objects->SetTemplateSource([](const std::string& name) -> platform::GameObject* {
        if (const auto found = pool.find(name); found != pool.end() && found->second.prefab)
            return platform::Instantiate(*found->second.prefab);
        const bool isPath = name.size() > 5 && name.ends_with(".json");
        auto made = platform::Instantiate(isPath ? name : "prefabs/" + name + ".json");
        if (!made) {
            platform::Log::Error("networked object \"{}\": {}", name, made.Error());
            return nullptr;
        }
        return made.Value();
    });
}

platform::Task<platform::ContentAsset> BikeNetworkSpawner::LoadVehicles(std::string vehicleName) {
    auto loaded = co_await ContentLoader::LoadTemplate(std::move(vehicleName));
    if (!loaded) throw std::runtime_error(loaded.Error());
    co_return loaded.Value();
}

platform::Task<void> BikeNetworkSpawner::LoadVehicleFromAssetBundle() {
    InstallTemplateSource();
    for (const std::string& key : vehicles) {
        auto loaded = co_await LoadVehicles(key);
        if (!loaded) throw std::runtime_error(loaded.Error());
        platform::ContentAsset asset = loaded.Value();
        if (!asset.prefab) throw std::runtime_error("bike template " + key + " is not a template");
        const std::string name = asset.prefab->Root().name;
        selectableVehicles.push_back(name);
        pool.try_emplace(name, std::move(asset));
    }
}

void BikeNetworkSpawner::SelectVehicle(int index) {
    selectedBikeIndex = index;
    if (ResultAnimHandler::Instance) ResultAnimHandler::Instance->SelectVehicle(index);
}

std::string BikeNetworkSpawner::SelectedTemplateName() const {
    if (selectedBikeIndex < 0 || selectedBikeIndex >= static_cast<int>(selectableVehicles.size()))
        return {};
    const std::string& name = selectableVehicles[static_cast<size_t>(selectedBikeIndex)];
    if (selectedBikeIndex < BUILT_IN_TEMPLATES) return NETWORK_TEMPLATE_FOLDER + name + ".json";
    return name;
}

platform::GameObject* BikeNetworkSpawner::Spawn() {
    platform::Vector3 position;
    platform::Quaternion rotation = platform::Quaternion::Identity();
    platform::RoomClient* client = platform::RoomClient::Current();
    if (client && client->InRoom()) {
        const size_t slot = client->IsMasterClient() ? 0 : 1;
        if (slot < spawnPoint.size() && spawnPoint[slot]) {
            position = spawnPoint[slot]->transform().position();
            rotation = spawnPoint[slot]->transform().rotation();
        }
    }
    platform::NetworkObjects* objects = platform::NetworkObjects::Current();
    if (!objects) {
        platform::Log::Error("Spawn: no room to spawn the bike in");
        return nullptr;
    }
    const std::string name = SelectedTemplateName();
    if (name.empty()) {
        platform::Log::Error("Spawn: no bike template {}", selectedBikeIndex);
        return nullptr;
    }
    platform::GameObject* bike =
        objects->Instantiate(name, position + platform::Vector3{0, 1, 0}, rotation, nullptr);
    auto* controller = bike ? bike->GetComponent<platform::BikeController>() : nullptr;
    if (!controller) return bike;
    if (auto* camera = platform::PlayerVehicles::BikeCamera(engine()))
        camera->SetPlayer(controller);
    return bike;
}

void BikeNetworkSpawner::RestartScene() {
    platform::SceneManager& scenes = platform::SceneManager::Get();
    scenes.LoadScene(scenes.ActiveSceneName());
}

void BikeNetworkSpawner::Quit() {
    engine().Quit();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BikeNetworkSpawner, BikeNetworkSpawner,
                         f.Field("vehicles", &Korvane::BikeNetworkSpawner::vehicles),
                         f.Field("selectableVehicles",
                                 &Korvane::BikeNetworkSpawner::selectableVehicles),
                         f.Field("spawnPoint", &Korvane::BikeNetworkSpawner::spawnPoint));
