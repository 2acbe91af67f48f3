/*
 * Runs a practice drive as one coroutine, started in OnStart, that takes each step only after the
 * one before it. Templates must be loaded before the derived class's Spawn can pick one by index,
 * and the road generator must exist before the seed is used. A failed template or a missing
 * generator ends the start early, with the loading screen still up if it was shown. The derived
 * class chooses, spawns and holds the vehicle, while this class builds it from a template,
 * recentres it and takes the run down again.
 */
#include "race/PracticeManager.h"

#include "content/ContentLoader.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "core/Helper.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/widgets/Button.h"
#include "race/GameplayScreen.h"
#include "race/Minimap.h"
#include "race/PracticeMode.h"
#include "race/RaceScreenLookup.h"
#include "screens/LoadingScreen.h"
#include "screens/common/AccountPopupSupport.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"

#include <stdexcept>
#include <utility>

namespace Korvane {

PracticeManager::PracticeManager() : roadLayer(TrackLayers::RoadMask()) {}

void PracticeManager::OnCreate() {
    themeLoader = GetComponent<ThemeLoader>();
    // Makes this object the current race controller and race scene, which is how popups and the
    // stuck check reach it. OnDestroy must remove both, or they would point at a destroyed object.
    RaceControls::Install(this);
    RaceScene::Install(this);
}

void PracticeManager::OnDestroy() {
    // The click handler captures this object, so it has to go before the object does. An id of 0
    // means nothing was subscribed.
    if (resetButton && resetClick) resetButton->onClick.Unsubscribe(resetClick);
    RaceControls::Remove(this);
    RaceScene::Remove(this);
}

void PracticeManager::OnStart() {
    for (platform::GameObject* object : hiddenInPractice)
        if (object) object->SetActive(false);
    auto* gameplay =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    resetButton = gameplay ? gameplay->resetButton : nullptr;
    if (resetButton) resetClick = resetButton->onClick.Subscribe([this] { RespawnToCenter(); });
    startTask = StartTask(PracticeStart());
}

platform::Task<void> PracticeManager::PracticeStart() {
    if (showLoadingScreen && UI::LoadingScreen::Instance)
        UI::LoadingScreen::Instance->ShowLoadingScreen(false, UI::LOADING_MESSAGE);
    ChooseVehicle();
    for (const std::string& key : vehicles) {
        // A load error thrown inside LoadVehicles shows up here as an empty result, so one missing
        // template ends the whole start.
        auto asset = co_await LoadVehicles(key);
        if (!asset) co_return;  // logged by the task; the loading screen stays up
        if (!asset.Value().prefab) {
            platform::Log::Error("practice template {} is not a template", key);
            co_return;
        }
        // Kept in the order of the keys, because TemplateAt finds a loaded template by its place
        // in this list.
        loaded.push_back(asset.Value());
    }
    co_await SetThemeBlockGenerator(GameEnums::themeType);
    // The generator stays null when there is no theme loader or the theme fails to load.
    if (!inUseBlockGenerator) {
        platform::Log::Error("practice: no road generator; no road is built");
        co_return;
    }
    // Draws one number from 0 to 999; if the draw fails, the road is built from seed 0.
    auto seed = Helper::GenerateRandom(1, 0, SEED_COUNT);
    randomSeed = seed ? seed.Value().front() : 0;
    if (endlessRoad)
        inUseBlockGenerator->StartInfiniteGeneration(randomSeed);
    else
        inUseBlockGenerator->StartFiniteGeneration(randomSeed, PRACTICE_BLOCKS);
    // Gives the generator a second to lay road before a vehicle is put on it.
    co_await platform::WaitSeconds{STEP_WAIT};
    // If Spawn gives no vehicle, the minimap is left alone and the start still runs on to hide the
    // loading screen.
    if (platform::GameObject* vehicle = Spawn()) Minimap::FollowInScene(*vehicle);
    started = true;
    co_await platform::WaitSeconds{STEP_WAIT};
    if (showLoadingScreen) UI::HideLoading();
}

void PracticeManager::Dismantle() {
    // Comes first, so that a start still waiting at one of its steps cannot resume and spawn a
    // vehicle onto a road that is being destroyed.
    StopTask(startTask);
    if (platform::GameObject* vehicle = Vehicle()) platform::GameObject::Destroy(vehicle);
    if (inUseBlockGenerator) {
        for (platform::GameObject* block : inUseBlockGenerator->generatedVBlocks)
            platform::GameObject::Destroy(block);
        // The blocks have just been destroyed, so the list is emptied before the generator is used
        // again. Generation is then stopped before its object goes, and the null pointer makes a
        // second call skip this part.
        inUseBlockGenerator->generatedVBlocks.clear();
        inUseBlockGenerator->StopBlockGeneration();
        platform::GameObject::Destroy(&inUseBlockGenerator->gameObject());
        inUseBlockGenerator = nullptr;
    }
}

platform::Task<void> PracticeManager::SetThemeBlockGenerator(ThemeType theme) {
    if (!themeLoader) co_return;
    auto made = co_await themeLoader->SetTheme(theme);
    if (!made) throw std::runtime_error("theme generator: " + made.Error());
    inUseBlockGenerator = made.Value();
}

// The name is taken by value, so the coroutine owns it while it is suspended.
platform::Task<platform::ContentAsset> PracticeManager::LoadVehicles(std::string vehicleName) {
    auto asset = co_await ContentLoader::LoadTemplate(std::move(vehicleName));
    if (!asset) throw std::runtime_error(asset.Error());
    co_return asset.Value();
}

const platform::Prefab* PracticeManager::TemplateAt(int index) const {
    if (index < 0) return nullptr;
    const auto at = static_cast<size_t>(index);
    if (at < selectableVehicles.size()) return selectableVehicles[at].Get().get();
    // Indices run on from the configured templates into the loaded ones. With 2 configured and 3
    // loaded, index 3 becomes 1 and gives the second loaded template, while index 5 becomes 3 and
    // gives null.
    const size_t packIndex = at - selectableVehicles.size();
    return packIndex < loaded.size() ? loaded[packIndex].prefab.get() : nullptr;
}

platform::GameObject* PracticeManager::InstantiateAtSpawn(int index) {
    const platform::Prefab* vehicle = TemplateAt(index);
    if (!vehicle) {
        platform::Log::Error("practice: no vehicle template {}", index);
        return nullptr;
    }
    platform::Vector3 position;
    platform::Quaternion rotation = platform::Quaternion::Identity();
    // Without a spawn point the vehicle keeps the default position and no rotation; the lift of
    // one unit below still applies.
    if (spawnPoint) {
        position = spawnPoint->transform().position();
        rotation = spawnPoint->transform().rotation();
    }
    platform::GameObject* made = platform::Instantiate(*vehicle);
    if (!made) return nullptr;
    made->transform().SetPosition(position + platform::Vector3{0, 1, 0});
    // Keeping only y and w drops pitch and roll, and normalizing restores unit length. A rotation
    // of (0.5, 0.5, 0.5, 0.5) becomes (0, 0.707, 0, 0.707), a quarter turn about the vertical
    // axis.
    made->transform().SetRotation(platform::Quaternion{0, rotation.y, 0, rotation.w}.Normalized());
    made->tag = BlockGenerator::VEHICLE_TAG;  // the road grows ahead of it
    made->AddComponent<PracticeMode>();
    // The arrow is optional: when it cannot be made, the error is logged and the vehicle is still
    // returned.
    if (!directionArrow.empty())
        if (auto arrow = platform::Instantiate(directionArrow, &made->transform()); !arrow)
            platform::Log::Error("practice: no wrong-way arrow: {}", arrow.Error());
    return made;
}

void PracticeManager::RespawnToCenter() {
    // Before the spawn there is no vehicle, so a click on the reset button does nothing.
    if (platform::GameObject* vehicle = Vehicle())
        recentre.Place(engine(), vehicle->transform(), VehicleBody(), roadLayer);
}

void PracticeManager::OnExitButton() {
    platform::SceneManager::Get().LoadScene(GameConstants::START_SCENE);
}

void PracticeManager::OnPlayAgainButtonClicked(bool) {
    platform::SceneManager& scenes = platform::SceneManager::Get();
    // Reloading the active scene runs the whole start again and draws a new seed, so the road may
    // differ. The winner flag has no meaning without an opponent and is ignored.
    scenes.LoadScene(scenes.ActiveSceneName());
}

}  // namespace Korvane
