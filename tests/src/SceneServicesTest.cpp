// The real scene files, loaded as the game loads them: the first scene, then the start scene,
// then every later scene of the build order that has a file, and the start scene again (every
// race ends there). After each load every long-lived service is there exactly once, holds its
// Instance and lives outside the scene loads; the scene indices the code loads are listed.
#include "api/APIManager.h"
#include "content/AssetBundleGhostDownloader.h"
#include "core/CommanTickManager/ProcessingUpdate.h"
#include "core/GameComponents.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "integrations/DeepLinkEventsController.h"
#include "integrations/PushNotificationManager.h"
#include "integrations/SocialSdkManager.h"
#include "network/DisconnectsRecovery.h"
#include "network/MultiplayerManager.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/sdk/PushLayer.h"
#include "platform/sdk/SocialLayer.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "screens/HomeScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/ToastNotice.h"
#include "tests/platform/device/TempDataFolder.h"
#include "ui/ToastPopup.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Korvane {
namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;

/// Components of type T on every object of the persistent and the active scene.
template <typename T>
std::vector<T*> Live(Engine& engine) {
    // Searching the scenes instead of asking a service for its Instance is what reveals a second
    // copy: a duplicate brought in by a later scene makes the list two long.
    std::vector<T*> out;
    for (platform::Scene* scene : {&engine.scenes.PersistentScene(), &engine.scenes.ActiveScene()})
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* found : root->GetComponentsInChildren<T>(true))
                if (GameObject::Exists(&found->gameObject())) out.push_back(found);
    return out;
}

// One service with its type erased, so that different classes fit in one list. The functions are
// called anew at each check, because a scene load may change what they return: `live` searches the
// scenes, `instance` reads the class's own pointer.
struct Service {
    std::string name;
    std::function<std::vector<Component*>(Engine&)> live;
    std::function<Component*()> instance;
};

// Wraps the typed search and the typed getter for class T, which must derive from Component. The
// getter is captured by copy because the returned Service outlives this call.
template <typename T>
Service Of(std::string name, std::function<T*()> instance) {
    return {std::move(name),
            [](Engine& engine) {
                std::vector<Component*> out;
                // A vector of T* does not convert to a vector of Component*, so the pointers are
                // converted one at a time.
                for (T* found : Live<T>(engine))
                    out.push_back(found);
                return out;
            },
            [instance] { return static_cast<Component*>(instance()); }};
}

// The list the scene checks walk through; a service is covered only if it is named here. Getters
// are passed as lambdas because ProcessingUpdate offers a function where the others have a static
// pointer.
std::vector<Service> LongLivedServices() {
    return {
        Of<APIManager>("APIManager", [] { return APIManager::Instance; }),
        Of<UI::LoadingScreen>("LoadingScreen", [] { return UI::LoadingScreen::Instance; }),
        Of<MultiplayerManager>("MultiplayerManager", [] { return MultiplayerManager::Instance; }),
        Of<DisconnectsRecovery>("DisconnectsRecovery",
                                [] { return DisconnectsRecovery::Instance; }),
        Of<PushNotificationManager>("PushNotificationManager",
                                    [] { return PushNotificationManager::Instance; }),
        Of<AnalyticsTracker>("AnalyticsTracker", [] { return AnalyticsTracker::Instance; }),
        Of<SocialSdkManager>("SocialSdkManager", [] { return SocialSdkManager::Instance; }),
        Of<CommanTickManager::ProcessingUpdate>(
            "ProcessingUpdate", [] { return CommanTickManager::ProcessingUpdate::Instance(); }),
        Of<AssetBundleGhostDownloader>("AssetBundleGhostDownloader",
                                       [] { return AssetBundleGhostDownloader::Instance; }),
        Of<UI::ToastNotice>("ToastNotice", [] { return UI::ToastNotice::Instance; }),
    };
}

nlohmann::json BuildOrder() {
    std::ifstream in(platform::DataFolder::ContentRoot() / platform::SceneFiles::INDEX);
    std::stringstream text;
    text << in.rdbuf();
    // Parses without exceptions and allows comments in the file. A missing or malformed file
    // yields a discarded value, which is not an array, so the caller's is_array check reports it.
    return nlohmann::json::parse(text.str(), nullptr, false, true);
}

// Runs scene files in a simulated engine with in-memory stores and reset SDK layers, so that no
// test sees settings or registrations left by another.
class SceneServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types are registered before any scene is loaded, since the scene files are
        // built from them.
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        platform::SettingsStore::SetCurrent(std::make_shared<platform::MemorySettingsStore>());
        platform::SecureStore::SetCurrent(std::make_shared<platform::MemorySecureStore>());
        platform::Connectivity::SetCurrent(&network);
        platform::PushLayer::Reset();
        platform::SocialLayer::Reset();
    }
    void TearDown() override {
        // The scenes go first, while the stores and the network are still set, so components can
        // still reach them as they are taken down. The network pointer is then cleared before the
        // member it points to is destroyed.
        sim.engine().scenes.UnloadAll();
        platform::Connectivity::SetCurrent(nullptr);
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
        platform::PushLayer::Reset();
        platform::SocialLayer::Reset();
    }

    void Load(const std::string& scene) {
        sim.engine().scenes.LoadScene(scene);
        // A few frames let the new scene's components start before anything is checked.
        sim.Step(3);
        ASSERT_EQ(sim.engine().scenes.ActiveSceneName(), scene);
    }

    // Compares two independent views of each service: the search through the scenes and the
    // class's own pointer. It returns void because the ASSERT macros need that; a fatal failure
    // skips the remaining services for this scene.
    void ExpectEachServiceOnceAndLongLived(const std::string& scene) {
        platform::Scene& persistent = sim.engine().scenes.PersistentScene();
        for (const Service& service : LongLivedServices()) {
            SCOPED_TRACE(service.name + " after loading " + scene);
            const std::vector<Component*> live = service.live(sim.engine());
            // Zero means the service was lost or never made, two that a scene added another. The
            // check must be fatal, because front() below needs an element.
            ASSERT_EQ(live.size(), 1u) << "present exactly once";
            Component* instance = service.instance();
            ASSERT_NE(instance, nullptr) << "Instance is set";
            EXPECT_EQ(instance, live.front());
            // The root object is examined because a service may sit on a child, and a child lives
            // in the scene of its root.
            EXPECT_EQ(&instance->transform().root()->gameObject().scene(), &persistent)
                << "survives scene loads";
        }
    }

    platform::test::TempDataFolder folder;  // first: the SDK layers write into it
    // Members are built in this order and destroyed in reverse: the UI system refers to the
    // engine, and the driver to the UI system.
    platform::Simulation sim;
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    platform::Connectivity network{platform::ServerEndpoint{}};
};

TEST_F(SceneServicesTest, EveryLongLivedServiceIsThereOnceInEverySceneOfTheBuild) {
    const platform::SceneFiles::Report report = platform::SceneFiles::RegisterAll(sim.engine());
    ASSERT_TRUE(report.Ok());
    // The size is checked first because the next two lines index the list.
    ASSERT_GE(report.registered.size(), 2u);
    ASSERT_EQ(report.registered[0], "Splash");
    ASSERT_EQ(report.registered[1], GameConstants::START_SCENE);

    // The start scene is visited twice, second and last. The repeat shows that loading it again,
    // with the services already alive, leaves one of each.
    std::vector<std::string> road = report.registered;
    road.push_back(std::string(GameConstants::START_SCENE));
    for (const std::string& scene : road) {
        Load(scene);
        ExpectEachServiceOnceAndLongLived(scene);
        if (scene != GameConstants::START_SCENE) continue;
        // The start scene's own objects: its controller and the attribution events' listener.
        EXPECT_EQ(Live<UISystem::ViewController>(sim.engine()).size(), 1u);
        // These belong to the scene and not to the long-lived list, so their count is checked only
        // while the start scene is active.
        EXPECT_EQ(Live<DeepLinkEventsController>(sim.engine()).size(), 1u);
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
        // The cast gives null both for an unset toast and for one of another class, so this one
        // check covers both.
        EXPECT_NE(dynamic_cast<UI::ToastPopup*>(UISystem::ViewController::Instance->toast), nullptr)
            << "the start scene sets the controller's toast";
    }
    // The services did their start-up work once the scenes ran them.
    EXPECT_FALSE(PushNotificationManager::Instance->GetPushID().empty());
    // The push id must also be stored as the device token. The check above that it is not empty
    // keeps two empty strings from passing as a match.
    EXPECT_EQ(GameConstants::DeviceToken.Get(), PushNotificationManager::Instance->GetPushID());
    EXPECT_TRUE(platform::SocialLayer::IsInitialized());
}

TEST_F(SceneServicesTest, TheStartScenesToastShowsOneLineAndHidesItself) {
    ASSERT_TRUE(platform::SceneFiles::RegisterAll(sim.engine()).Ok());
    // Follows the game's own road, first scene and then start scene, so the services exist before
    // the controller is used.
    Load("Splash");
    Load(std::string(GameConstants::START_SCENE));
    UISystem::ViewController& controller = *UISystem::ViewController::Instance;
    ASSERT_NE(controller.toast, nullptr);
    EXPECT_FALSE(driver.IsShown("ToastPopup")) << "hidden when the scene starts";

    controller.ShowToast("Saved", 0);
    // One frame passes before the driver looks, so the toast's change has reached the UI.
    sim.Step();
    EXPECT_TRUE(driver.IsShown("ToastPopup"));
    // The text is shown in capitals, "Saved" as "SAVED". A missing label reads as an empty string
    // and fails the comparison.
    EXPECT_EQ(driver.ReadText("ToastPopup/Content/Panel/Message").ValueOr(""), "SAVED");
    // Runs the simulated clock a tenth of a second past the display time, with no real waiting.
    sim.Simulate(UI::ToastPopup::SHOW_SECONDS + 0.1);
    EXPECT_FALSE(driver.IsShown("ToastPopup"));
    EXPECT_FALSE(controller.toast->isActive());
}

TEST(SceneIndexTest, EveryBuildIndexTheCodeLoadsIsInTheBuildOrder) {
    const nlohmann::json order = BuildOrder();
    ASSERT_TRUE(order.is_array()) << "scenes/index.json is a list of names";
    // Indices are listed by hand, so another one loaded by number has to be added here to be
    // checked.
    for (const int index : {UI::HomeScreen::JOIN_RACE_SCENE_INDEX}) {
        SCOPED_TRACE(index);
        // Tested before the cast below, which would turn a negative index into a huge unsigned
        // one. Positions count from zero, so index 2 needs at least three entries.
        ASSERT_GE(index, 0);
        ASSERT_LT(static_cast<size_t>(index), order.size());
        EXPECT_TRUE(order[static_cast<size_t>(index)].is_string());
    }
}

}  // namespace
}  // namespace Korvane
