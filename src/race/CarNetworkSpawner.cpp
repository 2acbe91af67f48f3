#include "race/CarNetworkSpawner.h"

#include "content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/vehicles/VehicleFollowCamera.h"
#include "race/ResultAnimHandler.h"

#include <stdexcept>
#include <utility>

namespace Korvane {

void CarNetworkSpawner::InstallTemplateSource() {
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

platform::Task<platform::ContentAsset> CarNetworkSpawner::LoadVehicles(std::string vehicleName) {
    auto loaded = co_await ContentLoader::LoadTemplate(std::move(vehicleName));
    if (!loaded) throw std::runtime_error(loaded.Error());
    co_return loaded.Value();
}

platform::Task<void> CarNetworkSpawner::LoadVehicleFromAssetBundle() {
    InstallTemplateSource();
    for (const std::string& key : vehicles) {
        auto loaded = co_await LoadVehicles(key);
        if (!loaded) throw std::runtime_error(loaded.Error());
        platform::ContentAsset asset = loaded.Value();
        if (!asset.prefab) throw std::runtime_error("car template " + key + " is not a template");
        const std::string name = asset.prefab->Root().name;
        selectableVehicles.push_back(name);
        pool.try_emplace(name, std::move(asset));
    }
}

void CarNetworkSpawner::SelectVehicle(int index) {
    selectedCarIndex = index;
    if (ResultAnimHandler::Instance) ResultAnimHandler::Instance->SelectVehicle(index);
}

std::string CarNetworkSpawner::SelectedTemplateName() const {
    if (selectedCarIndex < 0 || selectedCarIndex >= static_cast<int>(selectableVehicles.size()))
        return {};
    const std::string& name = selectableVehicles[static_cast<size_t>(selectedCarIndex)];
    if (selectedCarIndex < BUILT_IN_TEMPLATES) return NETWORK_TEMPLATE_FOLDER + name + ".json";
    return name;
}

platform::GameObject* CarNetworkSpawner::Spawn() {
    platform::Engine& own = engine();
    platform::CarController* active = platform::PlayerVehicles::ActivePlayerVehicle(own);
    platform::Vector3 position;
    platform::Quaternion rotation = platform::Quaternion::Identity();
    if (active) {
        position = active->transform().position();
        rotation = active->transform().rotation();
    }
    platform::RoomClient* client = platform::RoomClient::Current();
    const bool inRoom = client && client->InRoom();
    if (position == platform::Vector3{} && inRoom) {
        const size_t slot = client->IsMasterClient() ? 0 : 1;
        if (slot < spawnPoint.size() && spawnPoint[slot]) {
            const platform::Transform& point = spawnPoint[slot]->transform();
            position = point.position() + platform::Vector3{0, 0, slot == 0 ? 0.001f : 0.0f};
            rotation = point.rotation();
        }
    }
    platform::NetworkObjects* objects = platform::NetworkObjects::Current();
    if (!objects) {
        platform::Log::Error("Spawn: no room to spawn the car in");
        return nullptr;
    }
    if (active) objects->Destroy(active->gameObject());
    const std::string name = SelectedTemplateName();
    if (name.empty()) {
        platform::Log::Error("Spawn: no car template {}", selectedCarIndex);
        return nullptr;
    }
    const platform::Quaternion yaw =
        platform::Quaternion{0, rotation.y, 0, rotation.w}.Normalized();
    platform::GameObject* car =
        objects->Instantiate(name, position + platform::Vector3{0, 1, 0}, yaw, nullptr);
    auto* controller = car ? car->GetComponent<platform::CarController>() : nullptr;
    if (!controller) return car;
    platform::PlayerVehicles::RegisterPlayerVehicle(own, controller);
    controller->SetCanControl(true);
    if (auto* camera = platform::PlayerVehicles::PlayerCamera(own)) camera->SetTarget(*controller);
    return car;
}

void CarNetworkSpawner::RestartScene() {
    platform::SceneManager& scenes = platform::SceneManager::Get();
    scenes.LoadScene(scenes.ActiveSceneName());
}

void CarNetworkSpawner::Quit() {
    engine().Quit();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CarNetworkSpawner, CarNetworkSpawner,
                         f.Field("vehicles", &Korvane::CarNetworkSpawner::vehicles),
                         f.Field("selectableVehicles",
                                 &Korvane::CarNetworkSpawner::selectableVehicles),
                         f.Field("spawnPoint", &Korvane::CarNetworkSpawner::spawnPoint));
