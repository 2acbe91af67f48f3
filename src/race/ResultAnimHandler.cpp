/*
 * Loads the display templates when the scene starts, then puts the local player's vehicle on a
 * winner's or a loser's stage on request. A request goes from ShowResultStage to ShowStage, which
 * waits for loading, then either wakes a stage spawned earlier or has SpawnAnim instantiate one,
 * and ends in PlaceVehicle. isWin is the state these steps share: it picks the block and vehicle
 * position to store and the block that becomes the display vehicle's parent, so it has to be set
 * before SpawnAnim or PlaceVehicle runs. The practice car is moved to the stage itself, while
 * other cases get a display copy.
 */
#include "race/ResultAnimHandler.h"

#include "content/ContentLoader.h"
#include "content/showroom/VehicleCustomizer.h"
#include "core/GameEnums.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/Prefab.h"
#include "platform/render/AudioSource.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/DirectionArrow.h"
#include "race/PracticeScenes.h"
#include "screens/LoadingScreen.h"

#include <stdexcept>

namespace Korvane {

namespace {

void MuteAudio(platform::GameObject& vehicle) {
    for (platform::AudioSource* source :
         vehicle.GetComponentsInChildren<platform::AudioSource>(true))
        source->Stop();
}

// Accepts null, so the bike path can pass its body without a check.
void StopBody(platform::Rigidbody* body) {
    if (!body) return;
    body->SetVelocity({});
    body->SetAngularVelocity({});
}

}  // namespace

void ResultAnimHandler::OnCreate() {
    Instance = this;
}

void ResultAnimHandler::OnDestroy() {
    // During a scene change the next handler may already have taken Instance; clearing it
    // unconditionally would wipe out that newer one.
    if (Instance == this) Instance = nullptr;
}

void ResultAnimHandler::OnStart() {
    loading = StartTask(LoadAll());
}

// Each way out sets loadFinished, also after an error, because ShowStage waits on that flag and
// would otherwise wait forever. Cars load before bikes, one after the other.
platform::Task<void> ResultAnimHandler::LoadAll() {
    auto carsLoaded = co_await LoadCarsFromAssetBundle();
    if (!carsLoaded) {
        platform::Log::Error("Result stage: car templates not loaded: {}", carsLoaded.Error());
        loadFinished = true;
        co_return;
    }
    auto bikesLoaded = co_await LoadBikesFromAssetBundle();
    if (!bikesLoaded) {
        platform::Log::Error("Result stage: bike templates not loaded: {}", bikesLoaded.Error());
        loadFinished = true;
        co_return;
    }
    if (winnerAnimBlock) winnerAnimBlock->SetActive(false);
    if (loserAnimBlock) loserAnimBlock->SetActive(false);
    loadFinished = true;
}

platform::Task<void> ResultAnimHandler::LoadCarsFromAssetBundle() {
    co_await ContentLoader::LoadTemplates(carVehicles, loadedCars);
}

platform::Task<void> ResultAnimHandler::LoadBikesFromAssetBundle() {
    co_await ContentLoader::LoadTemplates(bikeVehicles, loadedBikes);
}

// A failed load leaves here as an exception carrying the loader's message; otherwise the asset is
// moved out to the caller.
platform::Task<platform::ContentAsset> ResultAnimHandler::LoadVehicles(std::string vehicleName) {
    auto asset = co_await ContentLoader::LoadTemplate(std::move(vehicleName));
    if (!asset) throw std::runtime_error(asset.Error());
    co_return std::move(asset).Value();
}

// Treats the two lists as one, configured templates first. With 3 configured and 2 loaded, index 1
// is configured[1], index 4 is loaded[4 - 3] = loaded[1], and index 5 gives null. The subtraction
// cannot wrap, since it is reached only when the index is at least configured.size().
const platform::Prefab* ResultAnimHandler::TemplateAt(
    const std::vector<platform::PrefabRef>& configured,
    const std::vector<platform::ContentAsset>& loaded, int index) {
    if (index < 0) return nullptr;
    const auto at = static_cast<size_t>(index);
    if (at < configured.size()) return configured[at].Get().get();
    if (at - configured.size() < loaded.size()) return loaded[at - configured.size()].prefab.get();
    return nullptr;
}

const platform::Prefab* ResultAnimHandler::CarTemplate(int index) const {
    return TemplateAt(cars, loadedCars, index);
}

const platform::Prefab* ResultAnimHandler::BikeTemplate(int index) const {
    return TemplateAt(bikes, loadedBikes, index);
}

// The earlier stage task is stopped before its handle is overwritten, so two requests do not go on
// placing vehicles side by side.
void ResultAnimHandler::ShowResultStage(bool win) {
    StopTask(stage);
    stage = StartTask(ShowStage(win));
}

platform::Task<void> ResultAnimHandler::ShowStage(bool win) {
    // The stages are hidden once the templates are in: a screen opened at the scene's start
    // waits for that.
    while (!loadFinished)
        co_await platform::NextFrame{};
    // A result screen shown again reuses its stage.
    isWin = win;
    // The block pointer doubles as the record that this stage was already spawned. The vehicle is
    // placed again even then, because the selected type may have changed since the last showing.
    if (platform::GameObject* block = win ? winnerAnimBlock : loserAnimBlock) {
        block->SetActive(true);
        PlaceVehicle(win ? winnerAnimBlockVehiclePos : loserAnimBlockVehiclePos);
        co_return;
    }
    if (win)
        co_await ShowWinnerAnim();
    else
        co_await ShowLoserAnim();
}

platform::Task<void> ResultAnimHandler::ShowWinnerAnim() {
    // Set before SpawnAnim, which reads it to decide which pair of fields receives the new block.
    isWin = true;
    co_await SpawnAnim(winnerAnim);
    // Still null when the stage could not be instantiated; SpawnAnim has already logged the
    // reason.
    if (!winnerAnimBlock) co_return;
    winnerAnimBlock->SetActive(true);
    PlaceVehicle(winnerAnimBlockVehiclePos);
}

platform::Task<void> ResultAnimHandler::ShowLoserAnim() {
    isWin = false;
    co_await SpawnAnim(loserAnim);
    if (!loserAnimBlock) co_return;
    loserAnimBlock->SetActive(true);
    PlaceVehicle(loserAnimBlockVehiclePos);
}

platform::Task<void> ResultAnimHandler::SpawnAnim(std::string animName) {
    using UI::LoadingScreen;
    if (LoadingScreen::Instance) LoadingScreen::Instance->ShowLoadingScreen(false, LOADING_MESSAGE);
    auto placed = co_await ContentLoader::InstantiateByKey(animName);
    // Hidden before the result is checked, so that a failed load does not leave the loading screen
    // up.
    if (LoadingScreen::Instance) LoadingScreen::Instance->HideLoadingScreen();
    if (!placed) {
        platform::Log::Error("Result stage {} not shown: {}", animName, placed.Error());
        co_return;
    }
    platform::GameObject* block = placed.Value();
    (isWin ? winnerAnimBlock : loserAnimBlock) = block;
    // The root moves before the vehicle is placed, because PlaceVehicle copies the world position
    // of a child of this block, and that position follows the root.
    block->transform().SetPosition(STAGE_POSITION);
    // A stage without children gives a null position, and PlaceVehicle then returns at once: the
    // stage is shown without a vehicle.
    platform::Transform* vehiclePos =
        block->transform().childCount() > 0 ? block->transform().GetChild(0) : nullptr;
    (isWin ? winnerAnimBlockVehiclePos : loserAnimBlockVehiclePos) = vehiclePos;
    block->SetActive(true);
    PlaceVehicle(vehiclePos);
}

void ResultAnimHandler::PlaceVehicle(platform::Transform* carPlace) {
    if (!carPlace) return;
    // By the scene: a race started without the lobby (a bot, a flow) keeps the lobby entry at
    // Practice, and a race scene never holds the practice vehicle.
    const bool practice = IsPracticeScene(engine().scenes.ActiveSceneName());
    // In a practice scene the driven car itself goes on the stage, so it is silenced, disabled and
    // stopped first, and the return below keeps a display copy from being added.
    if (GameEnums::vehicleType == VehicleType::Car && practice) {
        platform::CarController* car = platform::PlayerVehicles::ActivePlayerVehicle(engine());
        if (!car) return;
        if (auto* arrow = car->gameObject().GetComponentInChildren<DirectionArrow>(true))
            arrow->gameObject().SetActive(false);
        MuteAudio(car->gameObject());
        car->SetEnabled(false);
        if (platform::Rigidbody* body = car->rigidbody()) {
            body->isKinematic = true;
            StopBody(body);
            body->isKinematic = false;
            // X and Z are frozen so that the body cannot slide off its place; Y is not frozen
            // here.
            body->freezePositionX = body->freezePositionZ = true;
        }
        car->transform().SetPosition(carPlace->position());
        car->transform().SetRotation(carPlace->rotation());
        return;
    }
    // The practice bike is only stopped, silenced and disabled where it stands. Control then falls
    // through to the display template, which is what appears on the stage.
    if (GameEnums::vehicleType == VehicleType::Bike && practice) {
        const platform::BikeFollowCamera* camera = platform::PlayerVehicles::BikeCamera(engine());
        if (platform::BikeController* bike = camera ? camera->player : nullptr) {
            StopBody(bike->rigidbody());
            MuteAudio(bike->gameObject());
            bike->SetEnabled(false);
        }
    }
    if (GameEnums::vehicleType == VehicleType::Car)
        PlaceOnlineVehicle(CarTemplate(selectedIndex), *carPlace);
    else if (GameEnums::vehicleType == VehicleType::Bike)
        PlaceOnlineVehicle(BikeTemplate(selectedIndex), *carPlace);
}

// Replaces the display vehicle with a fresh instance of the template, parented to the stage that
// isWin selects.
void ResultAnimHandler::PlaceOnlineVehicle(const platform::Prefab* display,
                                           platform::Transform& carPlace) {
    if (onlineSpawnedVehicle) platform::GameObject::Destroy(onlineSpawnedVehicle);
    // Cleared right after the destroy, since the early return below would otherwise leave a
    // pointer to a destroyed object, which the next call would destroy again.
    onlineSpawnedVehicle = nullptr;
    platform::GameObject* stageBlock = isWin ? winnerAnimBlock : loserAnimBlock;
    if (!display || !stageBlock) {
        platform::Log::Error("Result stage: no display vehicle of type {}", selectedIndex);
        return;
    }
    onlineSpawnedVehicle = platform::Instantiate(*display, &stageBlock->transform());
    if (!onlineSpawnedVehicle) return;
    platform::Transform& placed = onlineSpawnedVehicle->transform();
    placed.localScale = platform::Vector3::One();
    // World position and rotation are set after parenting, so the vehicle matches carPlace
    // whatever the stage root's own placement is.
    placed.SetPosition(carPlace.position());
    placed.SetRotation(carPlace.rotation());
    if (auto* customizer = onlineSpawnedVehicle->GetComponent<VehicleCustomizer>())
        customizer->LoadColor();
}

}  // namespace Korvane

// The stage blocks, their vehicle positions and the display vehicle are not listed, because
// SpawnAnim and PlaceOnlineVehicle fill them at run time.
KV_REGISTER_COMPONENT_AS(Korvane::ResultAnimHandler, ResultAnimHandler,
                         f.Field("winnerAnim", &Korvane::ResultAnimHandler::winnerAnim),
                         f.Field("loserAnim", &Korvane::ResultAnimHandler::loserAnim),
                         f.Field("cars", &Korvane::ResultAnimHandler::cars),
                         f.Field("bikes", &Korvane::ResultAnimHandler::bikes),
                         f.Field("carVehicles", &Korvane::ResultAnimHandler::carVehicles),
                         f.Field("bikeVehicles", &Korvane::ResultAnimHandler::bikeVehicles),
                         f.Field("selectedIndex", &Korvane::ResultAnimHandler::selectedIndex),
                         f.Field("SelectedColor", &Korvane::ResultAnimHandler::SelectedColor));
