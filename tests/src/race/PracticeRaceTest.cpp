// A practice run of each vehicle alone on the in-process content: the 10-block road whatever the
// lobby's race distance, the lobby's vehicle at the spawn point, the winner screen once at the
// finishing line, the recentre, and not one call to the game server or the room service.
#include "platform/device/Toast.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/BikeController.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "race/BikePracticeManager.h"
#include "race/CarPracticeManager.h"
#include "race/GameplayScreen.h"
#include "race/PracticeMode.h"
#include "race/RaceControls.h"
#include "race/RaceScreenLookup.h"
#include "src/race/RaceSceneFixture.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvane::Tests {
namespace {

struct PracticeCase {
    VehicleType vehicle;
    const char* scene;
    const char* model;  ///< the object name of the lobby's chosen type (index 3 / 2: a pack one)
};

// Each test runs once for the car and once for the bike. The choices a player would make in the
// lobby are written to static variables before the scene is loaded.
class PracticeRaceTest : public RaceSceneFixture,
                         public ::testing::WithParamInterface<PracticeCase> {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        // LoadScene() goes by name, so both practice scenes are registered first; a failed
        // registration ends the set-up here.
        for (const char* scene : {"CarPractice", "BikePractice"})
            ASSERT_TRUE(platform::SceneFiles::Register(sim.engine(), scene));
        GameEnums::raceItem = RaceItem::Practice;
        GameEnums::vehicleType = GetParam().vehicle;
        // Both types are set whatever the vehicle, and they match the model names in the parameter
        // list: Dodge for the car, Ducati for the bike.
        GameEnums::carType = CarType::Dodge;
        GameEnums::bikeType = BikeType::Ducati;
        GameConstants::RaceDistance = 3;  // the lobby's distance does not shorten a practice
    }
    // These statics outlive the fixture, so the race kind and the vehicle are set to fixed values
    // for the tests that follow in the same process.
    void TearDown() override {
        RaceSceneFixture::TearDown();
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        GameEnums::vehicleType = VehicleType::Car;
    }

    // Gives the manager of either practice scene through their common base, or null when there is
    // no Practice object or it carries neither manager. It searches anew on each call, so after a
    // reload it finds the new scene's manager.
    PracticeManager* Manager() const {
        platform::GameObject* practice = platform::GameObject::Find("Practice");
        if (!practice) return nullptr;
        if (auto* car = practice->GetComponent<CarPracticeManager>()) return car;
        return practice->GetComponent<BikePracticeManager>();
    }
    // Needs a loaded practice scene, since the Practice object is used without a null check. The
    // result is null until the manager has its vehicle, which is why the tests wait for
    // HasStarted() before calling this.
    platform::GameObject* Vehicle() const {
        platform::GameObject* practice = platform::GameObject::Find("Practice");
        if (auto* car = practice->GetComponent<CarPracticeManager>())
            return car->newVehicle ? &car->newVehicle->gameObject() : nullptr;
        auto* bike = practice->GetComponent<BikePracticeManager>();
        return bike->newVehicle ? &bike->newVehicle->gameObject() : nullptr;
    }

    // The driver is built on the UI system, so the UI system must be declared first.
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
};

TEST_P(PracticeRaceTest, ARunEndsOnTheWinnerScreenOnceAndNeverCallsTheServers) {
    platform::SceneManager::Get().LoadScene(GetParam().scene);
    sim.Step(2);
    ASSERT_NE(Manager(), nullptr);
    // The vehicle is looked up after the start has been reported.
    ASSERT_TRUE(WallUntil([&] { return Manager()->HasStarted(); }));
    platform::GameObject* vehicle = Vehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->name, GetParam().model);
    EXPECT_NEAR(vehicle->transform().position().z, 5, 0.5f);
    // The seed must lie in the half-open range from 0 up to, but not including, SEED_COUNT.
    EXPECT_GE(Manager()->randomSeed, 0);
    EXPECT_LT(Manager()->randomSeed, PracticeManager::SEED_COUNT);
    // This local driver steers the vehicle along the road and hides the fixture's UI driver of the
    // same name for the rest of the test.
    auto* driver = vehicle->AddComponent<platform::AutoDriver>();
    driver->roadLayers = TrackLayers::RoadMask();
    ASSERT_TRUE(Until([&] { return ShownScreen() == "WinnerScreen"; }, 120));
    // Ten blocks, whatever the race distance.
    platform::GameObject* line =
        platform::GameObject::FindWithTag(PracticeMode::FINISHING_LINE_TAG);
    ASSERT_NE(line, nullptr);
    // The lobby distance was set to 3 in SetUp(), so a line near 1000 shows that the practice used
    // its own ten blocks.
    EXPECT_NEAR(line->transform().position().z, 1000, 20);
    auto* mode = vehicle->GetComponent<PracticeMode>();
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->isTriggered);
    // Touching the line again does not open the result again.
    UISystem::ViewController::Instance->ChangeScreen(UISystem::ScreenName::GameplayScreen);
    // The handler is called directly with the line's collider, which saves a second drive. As
    // isTriggered is already set, the gameplay screen chosen just before must stay.
    mode->OnTriggerEnter(*line->GetComponent<platform::Collider>());
    sim.Step(2);
    EXPECT_EQ(ShownScreen(), "GameplayScreen");
    // Alone: no room, no race record, no money.
    EXPECT_FALSE(local->IsConnectedAndReady());
    // Other requests are allowed; the test refuses those whose path contains "race".
    for (const auto& request : fake.Requests())
        EXPECT_EQ(request.path.find("race"), std::string::npos) << request.path;
    // The exit confirmation of the in-race screen leaves for the start scene.
    ASSERT_EQ(RaceControls::Current(), Manager());
    // The exit goes through the shared RaceControls access point, as the check above has shown
    // that the practice manager is the one registered there.
    RaceControls::Current()->OnConfirmedExitRaceButton();
    sim.Step(2);
    EXPECT_EQ(platform::SceneManager::Get().ActiveSceneName(), GameConstants::START_SCENE);
}

TEST_P(PracticeRaceTest, TheRecentrePutsTheVehicleBackInTheMiddleOfTheRoadAsOftenAsAsked) {
    platform::SceneManager::Get().LoadScene(GetParam().scene);
    sim.Step(2);
    ASSERT_TRUE(WallUntil([&] { return Manager() && Manager()->HasStarted(); }));
    platform::GameObject* vehicle = Vehicle();
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The four attempts start at z 30, 40, 50 and 60, each 4 units to the side and 2 units up.
        const platform::Vector3 aside{4, 2, 30.0f + attempt * 10};
        vehicle->transform().SetPosition(aside);
        // The body is moved together with the transform so that both agree on the place when the
        // step runs.
        if (auto* body = vehicle->GetComponent<platform::Rigidbody>()) body->MovePosition(aside);
        sim.Step();
        Manager()->RespawnToCenter();
        // The recentre may change x but has to keep the progress along the road: z stays within 2
        // units of where the vehicle was put, and the height stays below 4.
        EXPECT_NEAR(vehicle->transform().position().x, 0, 1e-3f);
        EXPECT_NEAR(vehicle->transform().position().z, aside.z, 2);
        EXPECT_LT(vehicle->transform().position().y, 4);
    }
    // A crashed bike hides the recentre button until its crash clears; a car never does.
    auto* gameplay =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    ASSERT_NE(gameplay, nullptr);
    platform::GameObject& button = gameplay->resetButton->gameObject();
    if (auto* bike = vehicle->GetComponent<platform::BikeController>()) {
        // The recovery time is set before the crash flag. The crash has to last through the two
        // steps below, until the test ends it with Recover().
        bike->tuning.autoRecoverTime = 0;
        bike->crash = true;
    }
    sim.Step(2);
    // For the car no crash was set, so the button is expected to be visible; for the bike it must
    // be hidden.
    EXPECT_EQ(button.activeSelf(), GetParam().vehicle == VehicleType::Car);
    if (auto* bike = vehicle->GetComponent<platform::BikeController>()) bike->Recover();
    sim.Step(2);
    EXPECT_TRUE(button.activeSelf());
}

TEST_P(PracticeRaceTest, PlayAgainOnTheWinnerScreenStartsANewRunWithoutAskingForAnOpponent) {
    platform::SceneManager::Get().LoadScene(GetParam().scene);
    sim.Step(2);
    ASSERT_TRUE(WallUntil([&] { return Manager() && Manager()->HasStarted(); }));
    std::vector<std::string> toasts;
    // The listener writes into a local vector by reference, so it has to be unsubscribed before
    // the test ends.
    const auto listener = platform::Toast::Shown().Subscribe(
        [&](const std::string& text) { toasts.push_back(text); });
    // The finishing line's way to the result (the line itself is 10 blocks ahead).
    UISystem::ViewController::Instance->ChangeScreen(UISystem::ScreenName::WinnerScreen);
    ASSERT_TRUE(Until([&] { return driver.IsShown("RaceWinnerScreen/Content/PlayAgain"); }, 5))
        << driver.DescribeShown();
    // The new name marks the vehicle of the old run. If the scene were kept instead of loaded
    // again, the name check further down would still find "finished run".
    Vehicle()->name = "finished run";
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/PlayAgain"));
    sim.Step(2);
    // Queued toasts are delivered while the listener is still subscribed; in the other order a
    // toast about a missing opponent would go unnoticed.
    platform::Toast::DeliverQueued();
    platform::Toast::Shown().Unsubscribe(listener);
    // The streamed front() is evaluated when the check fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(toasts.empty()) << toasts.front();
    EXPECT_EQ(platform::SceneManager::Get().ActiveSceneName(), GetParam().scene);
    ASSERT_NE(Manager(), nullptr);
    ASSERT_TRUE(WallUntil([&] { return Manager()->HasStarted(); }));
    EXPECT_EQ(Vehicle()->name, GetParam().model) << "the scene was loaded anew";
    EXPECT_EQ(ShownScreen(), "GameplayScreen");
    // The new vehicle must bring a fresh PracticeMode, or its finishing line would be ignored as
    // already touched.
    EXPECT_FALSE(Vehicle()->GetComponent<PracticeMode>()->isTriggered);
    for (const auto& request : fake.Requests())
        EXPECT_EQ(request.path.find("race"), std::string::npos) << request.path;
}

// The scene name becomes the suffix of the test name, for example ".../CarPractice". GoogleTest
// needs such suffixes to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Vehicles, PracticeRaceTest,
                         ::testing::Values(PracticeCase{VehicleType::Car, "CarPractice", "Dodge"},
                                           PracticeCase{VehicleType::Bike, "BikePractice",
                                                        "Ducati"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace Korvane::Tests
