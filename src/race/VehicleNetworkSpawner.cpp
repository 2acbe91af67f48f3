/*
 * Turns the player's vehicle index into an object spawned over the network. Loading appends the
 * pack templates' names to selectableVehicles and stores the templates in a pool that all spawners
 * share. InstantiateSelected maps the index to a name and hands it to the room's networked
 * objects, whose template source resolves it from the pool or from a file. The pack templates
 * therefore have to be loaded before one of their indices can be spawned.
 */
#include "race/VehicleNetworkSpawner.h"

#include "content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"
#include "race/ResultAnimHandler.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Korvane {

void VehicleNetworkSpawner::InstallTemplateSource() {
    platform::NetworkObjects* objects = platform::NetworkObjects::Current();
    if (!objects) return;
    // The pool is static, so the callback captures nothing and does not depend on this spawner's
    // lifetime.
    objects->SetTemplateSource([](const std::string& name) -> platform::GameObject* {
        if (const auto found = pool.find(name); found != pool.end() && found->second.prefab)
            return platform::Instantiate(*found->second.prefab);
        // Five is the length of ".json", so a bare extension does not count as a path. A name such
        // as "vehicles/network/a.json" is used as it stands, while "a" becomes "prefabs/a.json".
        const bool isPath = name.size() > 5 && name.ends_with(".json");
        auto made = platform::Instantiate(isPath ? name : "prefabs/" + name + ".json");
        if (!made) {
            platform::Log::Error("networked object \"{}\": {}", name, made.Error());
            return nullptr;
        }
        return made.Value();
    });
}

platform::Task<platform::ContentAsset> VehicleNetworkSpawner::LoadVehicles(
    std::string vehicleName) {
    auto loaded = co_await ContentLoader::LoadTemplate(std::move(vehicleName));
    if (!loaded) throw std::runtime_error(loaded.Error());
    co_return loaded.Value();
}

platform::Task<void> VehicleNetworkSpawner::LoadVehicleFromAssetBundle() {
    InstallTemplateSource();
    for (const std::string& key : vehicles) {
        auto loaded = co_await LoadVehicles(key);
        if (!loaded) throw std::runtime_error(loaded.Error());
        platform::ContentAsset asset = loaded.Value();
        if (!asset.prefab)
            throw std::runtime_error(fmt::format("{} template {} is not a template", kind, key));
        // The root object's name, not the asset key, identifies the template from here on. It is
        // copied before the asset is moved into the pool.
        const std::string name = asset.prefab->Root().name;
        selectableVehicles.push_back(name);
        // An entry already under this name is kept, which matters because the static pool outlives
        // a single spawner.
        pool.try_emplace(name, std::move(asset));
    }
}

void VehicleNetworkSpawner::SelectVehicle(int index) {
    SetSelected(index);
    if (ResultAnimHandler::Instance) ResultAnimHandler::Instance->SelectVehicle(index);
}

std::string VehicleNetworkSpawner::SelectedTemplateName() const {
    const int selected = Selected();
    if (selected < 0 || selected >= static_cast<int>(selectableVehicles.size())) return {};
    const std::string& name = selectableVehicles[static_cast<size_t>(selected)];
    // With 3 built-in templates, index 2 gives a file path under the network folder and index 3
    // gives the bare pool name of the first pack template, provided the configured list holds
    // exactly those 3 names.
    if (selected < builtInTemplates) return NETWORK_TEMPLATE_FOLDER + name + ".json";
    return name;
}

const platform::Transform* VehicleNetworkSpawner::OwnSpawnPoint() const {
    platform::RoomClient* client = platform::RoomClient::Current();
    if (!client || !client->InRoom()) return nullptr;
    // Any client that is not the master takes slot 1.
    const size_t slot = client->IsMasterClient() ? 0 : 1;
    if (slot >= spawnPoint.size() || !spawnPoint[slot]) return nullptr;
    return &spawnPoint[slot]->transform();
}

platform::GameObject* VehicleNetworkSpawner::InstantiateSelected(platform::Vector3 position,
                                                                 platform::Quaternion rotation) {
    platform::NetworkObjects* objects = platform::NetworkObjects::Current();
    if (!objects) {
        platform::Log::Error("Spawn: no room to spawn the {} in", kind);
        return nullptr;
    }
    const std::string name = SelectedTemplateName();
    if (name.empty()) {
        platform::Log::Error("Spawn: no {} template {}", kind, Selected());
        return nullptr;
    }
    return objects->Instantiate(name, position + platform::Vector3{0, 1, 0}, rotation, nullptr);
}

void VehicleNetworkSpawner::RestartScene() {
    platform::SceneManager& scenes = platform::SceneManager::Get();
    scenes.LoadScene(scenes.ActiveSceneName());
}

void VehicleNetworkSpawner::Quit() {
    engine().Quit();
}

}  // namespace Korvane
