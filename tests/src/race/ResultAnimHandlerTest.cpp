/*
 * Checks which stage and which vehicle a result screen brings up, and what becomes of the car the
 * player raced. The fixture adds a ResultAnimHandler to the race scene, loads it and keeps the
 * handler; most tests then change the screen through the view controller and wait for
 * onlineSpawnedVehicle, because stage and vehicle arrive over several frames. Derived fixtures
 * alter the scene name or the first screen by setting members before the common SetUp, which reads
 * them while loading.
 */
#include "race/ResultAnimHandler.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/RaceLoserScreen.h"
#include "race/RaceWinnerScreen.h"
#include "tests/platform/vehicles/VehicleRoad.h"
#include "tests/src/race/RaceScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

// Begins with a comma because it is appended to the existing roots. Index 0 is the Sedan and 1 the
// Coupe, with a single bike; the names and bounds expected below follow from these lists.
constexpr const char* HANDLER = R"(,
    {"name": "ResultAnimHandler", "components": [{"type": "ResultAnimHandler",
      "winnerAnim": "prefabs/WinnerAnim.json", "loserAnim": "prefabs/LoserAnim.json",
      "cars": ["vehicles/showroom/Sedan.json", "vehicles/showroom/Coupe.json"],
      "bikes": ["vehicles/showroom/Ninja.json"]}]})";

class ResultAnimHandlerTest : public RaceScreensTest {
protected:
    void SetUp() override {
        RaceScreensTest::SetUp();
        // The vehicle type, the race item and the extra roots are set before loading, so the
        // handler starts with them in place.
        GameEnums::vehicleType = VehicleType::Car;
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        extraRoots = HANDLER;
        if (openWinnerAtStart) {
            const std::string from = R"("initScreen": "GameplayScreen")";
            // The searched text has to match the roots exactly: if it is not found, replace is
            // called with npos and throws std::out_of_range.
            raceRoots.replace(raceRoots.find(from), from.size(), R"("initScreen": "WinnerScreen")");
        }
        LoadRaceScene(sceneName);
        handler = ResultAnimHandler::Instance;
        ASSERT_NE(handler, nullptr);
    }
    void TearDown() override {
        // The race item is static and outlives the test, so it is put back for the tests that
        // follow.
        GameEnums::raceItem = RaceItem::Practice;
        RaceScreensTest::TearDown();
    }
    bool Shown(platform::GameObject* object) { return object && object->ActiveInHierarchy(); }

    ResultAnimHandler* handler = nullptr;
    bool openWinnerAtStart = false;
    std::string sceneName = "CarMultiplayer";
};

// Only the scene name makes this practice; raceItem is PlayWithMoney here as in the common
// fixture.
class PracticeResultStageTest : public ResultAnimHandlerTest {
protected:
    void SetUp() override {
        sceneName = "CarPractice";
        ResultAnimHandlerTest::SetUp();
    }
};

class ResultScreenAtStartTest : public ResultAnimHandlerTest {
protected:
    void SetUp() override {
        openWinnerAtStart = true;
        ResultAnimHandlerTest::SetUp();
    }
};

TEST_F(ResultAnimHandlerTest, TheWinnerScreenPutsThePlayersCarOnTheWinnersStage) {
    // Picks the second configured car, so the "Coupe" below shows that the selection was used and
    // not the default.
    handler->SelectVehicle(1);
    Controller().ChangeScreen(ScreenName::WinnerScreen);
    ASSERT_TRUE(Until([&] { return handler->onlineSpawnedVehicle != nullptr; }));
    ASSERT_TRUE(Shown(handler->winnerAnimBlock));
    EXPECT_TRUE(handler->isWin);
    EXPECT_EQ(handler->winnerAnimBlock->transform().position(), ResultAnimHandler::STAGE_POSITION);
    // The vehicle stands on the stage's first child, as a child of the stage.
    platform::Transform* place = handler->winnerAnimBlockVehiclePos;
    ASSERT_EQ(place, handler->winnerAnimBlock->transform().GetChild(0));
    platform::GameObject* car = handler->onlineSpawnedVehicle;
    EXPECT_EQ(car->name, "Coupe");
    EXPECT_TRUE(car->ActiveInHierarchy());
    // Runs on after the first appearance, to show that the vehicle is neither hidden nor replaced
    // once the screen has settled.
    sim.Simulate(0.5);
    EXPECT_TRUE(car->ActiveInHierarchy());
    EXPECT_EQ(car, handler->onlineSpawnedVehicle);
    EXPECT_EQ(car->transform().parent(), &handler->winnerAnimBlock->transform());
    EXPECT_EQ(car->transform().position(), place->position());
    EXPECT_EQ(car->transform().localScale, platform::Vector3::One());
    // Only the stage of the screen that was shown is built.
    EXPECT_EQ(handler->loserAnimBlock, nullptr);
}

TEST_F(ResultAnimHandlerTest, TheLoserScreenUsesTheLosersStageAndAVehiclePlacedTwiceStaysOne) {
    Controller().ChangeScreen(ScreenName::LoserScreen);
    ASSERT_TRUE(Until([&] { return handler->onlineSpawnedVehicle != nullptr; }));
    ASSERT_TRUE(Shown(handler->loserAnimBlock));
    EXPECT_FALSE(handler->isWin);
    // No vehicle was selected in this test, so the first configured car is used.
    EXPECT_EQ(handler->onlineSpawnedVehicle->name, "Sedan");
    // Two placements on top of the one the screen made. The step lets replaced vehicles go before
    // the children are counted, and the count goes by name because the stage has other children,
    // such as the place itself.
    handler->PlaceVehicle(handler->loserAnimBlockVehiclePos);
    handler->PlaceVehicle(handler->loserAnimBlockVehiclePos);
    sim.Step();
    size_t vehicles = 0;
    for (size_t i = 0; i < handler->loserAnimBlock->transform().childCount(); ++i)
        vehicles += handler->loserAnimBlock->transform().GetChild(i)->gameObject().name == "Sedan";
    EXPECT_EQ(vehicles, 1u);
    // Shown again, the screen reuses its stage.
    platform::GameObject* stage = handler->loserAnimBlock;
    Controller().ChangeScreen(ScreenName::LoserScreen);
    sim.Simulate(0.5);
    EXPECT_EQ(handler->loserAnimBlock, stage);
}

TEST_F(ResultAnimHandlerTest, AStageThatCannotBeBuiltLeavesItEmptyAndTheLoadingOverlayDown) {
    // Changed after the scene has loaded but before the screen opens, since the stage is built
    // only when a result screen is shown.
    handler->winnerAnim = "prefabs/NoSuchStage.json";
    Controller().ChangeScreen(ScreenName::WinnerScreen);
    // Nothing will appear that could be waited for, so a fixed time is given for the attempt to
    // fail and the loading overlay to go.
    sim.Simulate(1);
    EXPECT_EQ(handler->winnerAnimBlock, nullptr);
    EXPECT_EQ(handler->onlineSpawnedVehicle, nullptr);
    EXPECT_FALSE(driver.IsShown("LoadingScreen"));
    EXPECT_TRUE(logs->Contains("prefabs/NoSuchStage.json"));
}

TEST_F(ResultScreenAtStartTest, AResultScreenOpenWhenTheSceneStartsKeepsItsStage) {
    ASSERT_TRUE(Until([&] { return handler->onlineSpawnedVehicle != nullptr; }));
    // The vehicle may appear while the scene is still starting, so another second shows that the
    // rest of the start does not take the stage away.
    sim.Simulate(1);
    EXPECT_TRUE(Shown(handler->winnerAnimBlock));
    EXPECT_TRUE(Shown(handler->onlineSpawnedVehicle));
}

TEST_F(PracticeResultStageTest, InPracticeThePlayersOwnCarIsStoppedAndStoodOnTheStage) {
    platform::CarController* car = vehicles_test::MakeCar(sim.engine(), {0, 1, 40}, false);
    platform::PlayerVehicles::RegisterPlayerVehicle(sim.engine(), car);
    sim.Simulate(0.5);
    // The car is moving when it is placed, so the zero velocity below proves that placing stops
    // it.
    car->rigidbody()->SetVelocity({0, 0, 12});
    platform::GameObject* place = platform::GameObject::Create("Place");
    place->transform().SetPosition({-500, 0.9f, 0});
    place->transform().SetRotation(platform::Quaternion::Euler(0, 215, 0));

    handler->PlaceVehicle(&place->transform());
    EXPECT_FALSE(car->enabled());
    EXPECT_EQ(car->transform().position(), place->transform().position());
    // Compared with a tolerance because the angle is converted to a quaternion and back.
    EXPECT_NEAR(car->transform().eulerAngles().y, 215, 0.01f);
    platform::Rigidbody* body = car->rigidbody();
    // The body is held by freezing X and Z, not by making it kinematic, so physics still acts on
    // it.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->freezePositionX);
    EXPECT_TRUE(body->freezePositionZ);
    EXPECT_EQ(body->velocity(), platform::Vector3{});
    EXPECT_EQ(handler->onlineSpawnedVehicle, nullptr);  // no display vehicle in practice
    platform::GameObject::Destroy(place);
    platform::GameObject::Destroy(&car->gameObject());
}

TEST_F(ResultAnimHandlerTest, ARaceStartedWithoutTheLobbyStillShowsADisplayVehicle) {
    // The counterpart of the practice test: the item says practice but the scene is the
    // multiplayer one, and the scene decides. The raced car is left alone, still enabled and at z
    // 40, and a display vehicle appears.
    GameEnums::raceItem = RaceItem::Practice;  // as a bot's race leaves it
    platform::CarController* car = vehicles_test::MakeCar(sim.engine(), {0, 1, 40}, false);
    platform::PlayerVehicles::RegisterPlayerVehicle(sim.engine(), car);
    Controller().ChangeScreen(ScreenName::WinnerScreen);
    ASSERT_TRUE(Until([&] { return handler->onlineSpawnedVehicle != nullptr; }));
    EXPECT_TRUE(car->enabled());
    EXPECT_EQ(car->transform().position().z, 40);
    platform::GameObject::Destroy(&car->gameObject());
}

TEST_F(ResultAnimHandlerTest, TheTypeIndexesTheConfiguredTemplatesFirst) {
    EXPECT_NE(handler->CarTemplate(0), nullptr);
    EXPECT_NE(handler->CarTemplate(1), nullptr);
    // One past the last of two cars, and below it a negative index: both give null instead of
    // reading outside the list, as does index 1 for the single bike.
    EXPECT_EQ(handler->CarTemplate(2), nullptr);
    EXPECT_EQ(handler->CarTemplate(-1), nullptr);
    EXPECT_NE(handler->BikeTemplate(0), nullptr);
    EXPECT_EQ(handler->BikeTemplate(1), nullptr);
}

}  // namespace
}  // namespace Korvane::UI::Tests
