// Practice while waiting, on the real matchmaking screen of one client in a room of the
// in-process room service: the drive starts only for a lone player of a money race, ends the
// frame the opponent arrives (the hand-over then runs on its usual clock), and its cancel and
// the 15-second rule behave as the screen's own.
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "race/PracticeManager.h"
#include "race/WaitingPractice.h"
#include "screens/MatchMakingScreen.h"
#include "src/race/RaceSceneFixture.h"
#include "tests/src/screens/StandInScreen.h"
#include "tests/support/ContentFiles.h"
#include "track/BlockGenerator.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Korvane::Tests {
namespace {

using UISystem::ScreenName;

// The library member below answers for scenes/WaitingTest.json with the text built in SetUp, so
// this name must match the one that LoadScene is given in WaitAlone.
constexpr const char* SCENE = "WaitingTest";
constexpr const char* PRACTICE_BUTTON = "MatchMakingScreen/Content/Practice";
constexpr const char* BAR_CANCEL = "MatchMakingScreen/Practice/TopBar/Cancel";
// Removals() counts the requests whose path equals this exactly, so a change of the endpoint must
// be made here too or the counts stay at zero.
constexpr const char* REMOVE_RECORD = "/afterauth/remove_match_making_record";

// One run of every test below. The model serves three purposes: it is the expected name of the
// spawned vehicle, the object name DriveGone() looks for, and the suffix of the test's name.
struct WaitingCase {
    VehicleType vehicle;
    const char* model;  ///< the lobby's choice, a pack template
    // The value the room's scene must hold once the hand-over has run its course.
    const char* raceScene;
};

// GoogleTest finds this by argument-dependent lookup and prints the model in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const WaitingCase& param, std::ostream* out) {
    *out << param.model;
}

// Each test puts the local player alone in a room with WaitAlone(), and those that need a running
// drive go on with StartDriving(). Values a test wants to change, such as the race item or the
// matchmaking time, must be set before WaitAlone(), because that call loads the screen.
class WaitingPracticeTest : public RaceSceneFixture,
                            public ::testing::WithParamInterface<WaitingCase> {
protected:
    // The replies, the game-wide choices and the scene text are all in place before a scene loads.
    // The car and bike choices are both set, so the vehicle type of the parameter alone decides
    // which one counts and it agrees with the parameter's model.
    void SetUp() override {
        RaceSceneFixture::SetUp();
        fake.SetReply("/afterauth/create_race_record", 200, R"({"status":1,"message":"ok"})");
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        GameEnums::vehicleType = GetParam().vehicle;
        GameEnums::carType = CarType::Dodge;
        GameEnums::bikeType = BikeType::Ducati;
        // With 40 seconds on the clock there are 25 before the fifteen-second mark, enough for a
        // test to drive, cancel or meet an opponent first. The test of that mark lowers the value
        // itself.
        GameConstants::MatchMakingTime = 40;
        // Screens and screen names pair up by position, so the plain Lobby screen answers to
        // RaceSelectionScreen, which is what LobbyShown() compares with.
        sceneText = R"({"roots": [{"name": "ViewController", "components": [{"type":
            "ViewController", "initScreen": "MatchMakingScreen", "screens": ["MatchMakingScreen",
            "Lobby"], "screenNames": ["MatchMakingScreen", "RaceSelectionScreen"], "popups":
            ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"prefab": "ui/MatchMakingScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
                    UI::Tests::StandInScreen("Lobby") + "]}";
        ASSERT_TRUE(platform::SceneFiles::Register(sim.engine(), SCENE, library));
        // The bike case hands over to this scene at the end of its wait.
        ASSERT_TRUE(platform::SceneFiles::Register(sim.engine(), "BikeMultiplayer"));
        // The flag is static and outlives the test, so its former value is kept for TearDown to
        // put back.
        usedAPI = APIManager::useAPI;
        APIManager::useAPI = true;
    }
    void TearDown() override {
        RaceSceneFixture::TearDown();
        APIManager::useAPI = usedAPI;
        GameEnums::vehicleType = VehicleType::Car;
    }

    /// The packs in the cache before the clock matters: a download holds no simulated time
    /// here, so the countdown would run out while the first drive loads.
    void Preload() {
        auto load = content->LoadAssets(
            {"vehicles/cars/Dodge.json", "vehicles/cars/Jeep.json", "vehicles/cars/Muscle.json",
             "vehicles/cars/OffRoader.json", "vehicles/cars/Shelby.json",
             "vehicles/bikes/Ducati.json", "vehicles/bikes/HondaCB.json",
             "vehicles/bikes/Jawa.json", "vehicles/bikes/Z1000.json",
             "themes/City/CityBlockGenerator.json"});
        // The wait is on WallUntil and not on Until, since the load makes progress without the
        // simulated clock.
        ASSERT_TRUE(WallUntil([&] { return load.IsDone(); }));
        ASSERT_TRUE(load.Result().Ok()) << load.Result().Error();
        load.Release();
    }
    /// The local player alone in a new room of a money race, on the matchmaking screen.
    void WaitAlone() {
        // The order matters: the player's properties need a ready connection, and the room must be
        // joined before the scene loads, so that the screen starts with its one player already
        // inside.
        Preload();
        ASSERT_TRUE(local->Connect());
        ASSERT_TRUE(Until([&] { return local->IsConnectedAndReady(); }));
        ASSERT_TRUE(local->SetPlayerProperties({{"an", int32_t{1}}, {"uid", "11"}}));
        platform::RoomOptions options;
        // Two places, so the peer that joins in the first test fills the room.
        options.maxPlayers = 2;
        options.playerTtl = 120000;
        options.customProperties = {{"ra", 10.0f}};
        ASSERT_TRUE(local->CreateRoom(std::nullopt, options));
        ASSERT_TRUE(Until([&] { return local->InRoom(); }));
        platform::SceneManager::Get().LoadScene(SCENE);
        // A few frames for the scene to come up before its screen is looked up by name.
        sim.Step(3);
        ASSERT_NE(Practice(), nullptr);
    }
    /// Taps the offer and waits until the vehicle is on the road.
    void StartDriving() {
        // The offer must be visible before it is tapped; on failure the message lists what is
        // shown instead.
        ASSERT_TRUE(driver.IsShown(PRACTICE_BUTTON)) << driver.DescribeShown();
        EXPECT_EQ(driver.ReadText(std::string(PRACTICE_BUTTON) + "/Label").Value(),
                  "Practice while you wait");
        ASSERT_TRUE(driver.Click(PRACTICE_BUTTON));
        sim.Step();
        ASSERT_TRUE(Practice()->IsDriving());
        // The wait also ends when the drive disappears. Without that half a drive that ended early
        // would use up the whole wait, and the next assertion could not report the reason straight
        // away.
        ASSERT_TRUE(
            WallUntil([&] { return !Practice()->Drive() || Practice()->Drive()->HasStarted(); }));
        ASSERT_NE(Practice()->Drive(), nullptr) << "the drive ended before it started";
        ASSERT_NE(Practice()->Drive()->SpawnedVehicle(), nullptr);
    }

    // The lookup runs afresh on each call and gives null when no such screen is found, so no
    // pointer is kept across a scene change.
    WaitingPractice* Practice() const {
        platform::GameObject* screen = platform::GameObject::Find("MatchMakingScreen");
        return screen ? screen->GetComponent<WaitingPractice>() : nullptr;
    }
    bool LobbyShown() const {
        const auto& controller = *UISystem::ViewController::Instance;
        return controller.currentView ==
               controller.GetScreen<UISystem::Screen>(ScreenName::RaceSelectionScreen);
    }
    // Both drive objects are looked for in either case, so the car run also proves that no bike
    // drive is left, and the other way round. The tag catches a vehicle that goes by another name.
    bool DriveGone() const {
        return !platform::GameObject::Find(GetParam().model) &&
               !platform::GameObject::FindWithTag(BlockGenerator::VEHICLE_TAG) &&
               !platform::GameObject::Find("WaitingPracticeCar") &&
               !platform::GameObject::Find("WaitingPracticeBike");
    }
    // Counts over all requests of the test so far. Each comparison adds 0 or 1.
    size_t Removals() const {
        size_t count = 0;
        for (const auto& request : fake.Requests())
            count += request.path == REMOVE_RECORD;
        return count;
    }

    // The driver is built from the UI system, so this member must stay declared ahead of it.
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    bool usedAPI = false;
    std::string sceneText;
    // The lambda reads sceneText when it is called, not when it is made, so SetUp may fill the
    // text later. Any path but the test's own scene is read from the real content.
    platform::PrefabLibrary library{[this](const std::string& path) -> std::optional<std::string> {
        if (path == fmt::format("scenes/{}.json", SCENE)) return sceneText;
        return support::ReadContentFile(path);
    }};
};

TEST_P(WaitingPracticeTest, TheDriveEndsTheFrameTheOpponentArrivesAndTheRaceLoadsOnTime) {
    WaitAlone();
    StartDriving();
    platform::GameObject* vehicle = Practice()->Drive()->SpawnedVehicle();
    EXPECT_EQ(vehicle->name, GetParam().model);
    // The screen's own countdown is hidden during the drive; the bar at the top shows one in its
    // place.
    EXPECT_FALSE(driver.IsShown("MatchMakingScreen/Content/Countdown"));
    EXPECT_TRUE(driver.IsShown(BAR_CANCEL));
    // Nobody steers in this test, so the component drives the vehicle along the layers of the road
    // mask. Progress is measured on z, which must grow by more than 10.
    auto* autoDriver = vehicle->AddComponent<platform::AutoDriver>();
    autoDriver->roadLayers = TrackLayers::RoadMask();
    const float startZ = vehicle->transform().position().z;
    Advance(3);
    EXPECT_GT(vehicle->transform().position().z, startZ + 10) << "the drive moves on its road";
    // The bar carries the screen's own countdown.
    const auto* screen =
        platform::GameObject::Find("MatchMakingScreen")->GetComponent<UI::MatchMakingScreen>();
    // Taken before the peer joins, as the expected length of the pause between its arrival and the
    // start of the race.
    const double waitTime = screen->waitTime;
    EXPECT_EQ(driver.ReadText("MatchMakingScreen/Practice/TopBar/Countdown").Value(),
              screen->countdownText->text);
    // Two empty labels would pass the comparison above as well, so the text must also hold
    // something.
    EXPECT_NE(screen->countdownText->text, "");

    ASSERT_TRUE(peer->Connect());
    ASSERT_TRUE(Until([&] { return peer->IsConnectedAndReady(); }));
    ASSERT_TRUE(peer->SetPlayerProperties({{"an", int32_t{2}}, {"uid", "12"}}));
    ASSERT_TRUE(peer->JoinRoom(local->CurrentRoom()->name));
    // Until returns in the frame the second player is first counted. The checks that follow run
    // before any further step, which is how they prove that the drive ended in that very frame.
    ASSERT_TRUE(Until([&] { return local->CurrentRoom()->PlayerCount() == 2; }));
    const double arrived = sim.engine().time.time;
    EXPECT_FALSE(Practice()->IsDriving()) << "ended in the frame the opponent was seen";
    EXPECT_TRUE(screen->isPlayersConnected) << "the hand-over started in that frame too";
    // The drive's objects get one frame to go away, while IsDriving() had to be false before it.
    sim.Step();
    EXPECT_TRUE(DriveGone());
    EXPECT_TRUE(driver.IsShown("MatchMakingScreen/Content/Opponent/Name"));
    EXPECT_FALSE(driver.IsShown("MatchMakingScreen/Practice"));
    EXPECT_FALSE(driver.IsShown(PRACTICE_BUTTON)) << "not offered with two in the room";
    ASSERT_TRUE(Until([&] { return local->CurrentRoom()->scene.has_value(); }, 10));
    // Measured from the arrival, so a drive that delayed or restarted the clock would show up as a
    // difference of more than 0.1 seconds.
    EXPECT_NEAR(sim.engine().time.time - arrived, waitTime, 0.1) << "the usual pause";
    EXPECT_EQ(*local->CurrentRoom()->scene, platform::RoomValue(GetParam().raceScene));
    // A hand-over keeps the room and sends no removal, in contrast to the two endings in the tests
    // below.
    EXPECT_TRUE(local->InRoom());
    EXPECT_EQ(Removals(), 0u);
}

// The countdown starts at 40 here, so the cancel falls in the part where leaving goes straight to
// the lobby. The drive must be over after one step, while the screen change may take up to 3
// seconds.
TEST_P(WaitingPracticeTest, CancellingFromTheDriveIsTheScreensCancel) {
    WaitAlone();
    StartDriving();
    ASSERT_TRUE(driver.Click(BAR_CANCEL));
    sim.Step();
    EXPECT_FALSE(Practice()->IsDriving());
    ASSERT_TRUE(Until([&] { return LobbyShown(); }, 3)) << "more than 15 s left: the lobby";
    EXPECT_FALSE(local->InRoom());
    // The request reaches the fake in its own time, so the count is waited for and not read at
    // once.
    EXPECT_TRUE(WallUntil([&] { return Removals() == 1; })) << "the matchmaking record goes";
    EXPECT_TRUE(DriveGone());
    EXPECT_FALSE(GameConstants::PlayAgain);
}

TEST_P(WaitingPracticeTest, FifteenSecondsLeftEndTheDriveWithTheRoomAndTheScreenStaysUntilZero) {
    // From 20 seconds the fifteen-second mark comes after about 5, within the limit of 8 for
    // leaving the room. It must be set before the screen loads.
    GameConstants::MatchMakingTime = 20;
    WaitAlone();
    StartDriving();
    ASSERT_TRUE(Until([&] { return !local->InRoom(); }, 8));
    // Noted in the frame the room is left, when about 15 seconds remain. The lobby must then
    // follow 13.5 to 16.5 seconds later, and the limit of 17 below leaves room for that.
    const double left = sim.engine().time.time;
    sim.Step();
    EXPECT_FALSE(Practice()->IsDriving());
    EXPECT_TRUE(DriveGone());
    EXPECT_FALSE(LobbyShown()) << "the screen stays until the countdown ends";
    EXPECT_TRUE(driver.IsShown("MatchMakingScreen/Content/Countdown"));
    EXPECT_FALSE(driver.IsShown(PRACTICE_BUTTON)) << "no room to wait in";
    ASSERT_TRUE(Until([&] { return LobbyShown(); }, 17));
    EXPECT_NEAR(sim.engine().time.time - left, 15, 1.5);
    EXPECT_TRUE(WallUntil([&] { return Removals() == 1; }));
}

TEST_P(WaitingPracticeTest, OnlyALonePlayerOfAMoneyRaceIsOffered) {
    // Set after SetUp chose the money race and before the screen loads, so a lone player is the
    // one condition that still holds.
    GameEnums::raceItem = RaceItem::PrivateRace;
    WaitAlone();
    EXPECT_FALSE(driver.IsShown(PRACTICE_BUTTON));
    // The direct call gets round the hidden button: the refusal must sit in StartPractice() too,
    // not just in the display of the offer.
    Practice()->StartPractice();
    sim.Step();
    EXPECT_FALSE(Practice()->IsDriving());
    // The choice is shared by the whole program, so it goes back to the money race for whatever
    // runs next.
    GameEnums::raceItem = RaceItem::PlayWithMoney;
}

// The last argument names each run after its model, as in
// Vehicles/WaitingPracticeTest.<test>/Dodge. GoogleTest needs these suffixes to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Vehicles, WaitingPracticeTest,
                         ::testing::Values(WaitingCase{VehicleType::Car, "Dodge", "CarMultiplayer"},
                                           WaitingCase{VehicleType::Bike, "Ducati",
                                                       "BikeMultiplayer"}),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
}  // namespace Korvane::Tests
