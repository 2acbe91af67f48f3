/*
 * Runs short YAML flows against a simulation with a small user interface, and checks both what the
 * steps do and what their failures say. The runner is given a callback that steps the simulation,
 * so a waiting step moves simulated time forward and the tests measure its length on the engine's
 * unscaled clock. One FlowRunner can run several flows in turn, and its variables last from one to
 * the next. What a test changes outside its own simulation, such as the network switch or a layer
 * name, it has to put back itself.
 */
#include "app/FlowRunner.h"

#include "platform/device/Connectivity.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Simulation.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"
#include "tests/platform/vehicles/VehicleRoad.h"
#include "track/TrackLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace Korvane::App {
namespace {

// One canvas with a button that writes a label and, one second later, nothing more.
class FlowRunnerTest : public ::testing::Test {
protected:
    // Declared in order of need: ui takes the engine from sim, and runner takes ui and steps sim.
    // Members are destroyed in reverse, so neither outlives what it refers to.
    platform::Simulation sim;
    platform::UiSystem ui{sim.engine()};
    FlowRunner runner{ui, [this] { sim.Step(); }};
    platform::Text* label = nullptr;
    // Also steers the button's handler: the first click changes the label, and a later one throws.
    int clicks = 0;

    // The object names form the paths used in the flows, "Home/Go" and "Home/Label". The label
    // sits 300 units from the 100-unit-high button, which keeps it off the spot a tap has to hit.
    // The closing step gives the new components a frame before a flow starts.
    void SetUp() override {
        auto* canvas = platform::GameObject::Create("Home")->AddComponent<platform::Canvas>();
        platform::GameObject* button =
            platform::GameObject::Create("Go", &canvas->gameObject().transform());
        auto* rect = button->AddComponent<platform::RectTransform>();
        rect->sizeDelta = {200, 100};
        button->AddComponent<platform::Image>();
        button->AddComponent<platform::Button>()->onClick.Subscribe([this] {
            // Counted before the throw, so a click whose handler fails is counted too. A test that
            // expects two working clicks needs another button or must set the count back to 0.
            ++clicks;
            if (clicks > 1) throw std::out_of_range("screen LoginScreen is not in the list");
            label->SetText("GONE");
        });
        platform::GameObject* text =
            platform::GameObject::Create("Label", &canvas->gameObject().transform());
        text->AddComponent<platform::RectTransform>()->anchoredPosition = {0, 300};
        label = text->AddComponent<platform::Text>();
        label->SetText("HERE");
        sim.Step();
    }

    // Text that does not parse marks the test as failed here and also returns a failure, so Value
    // is not read without a flow. It is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value. The name "t.yaml" is the one the expected messages contain.
    platform::Outcome<void> RunYaml(const char* yaml) {
        auto flow = ParseFlow(yaml, "t.yaml");
        EXPECT_TRUE(flow) << flow.Error();
        return flow ? runner.Run(flow.Value()) : platform::Outcome<void>::Failure(flow.Error());
    }
};

TEST_F(FlowRunnerTest, TapsReadsAndWaitsInSimulatedTime) {
    auto result = RunYaml(R"(steps:
  - expectText: {path: Home/Label, text: HERE}
  - tap: Home/Go
  - waitFor: {text: GONE, timeout: 1}
  - expectText: {path: Home/Label, text: GONE}
  - wait: 2
  - screenshot: after
)");
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(clicks, 1);
    // A lower bound, since the steps before the two-second wait may use up frames as well.
    EXPECT_GE(sim.engine().time.unscaledTime, 2.0);
    EXPECT_EQ(runner.screenshots(), std::vector<std::string>{"after"});
}

// Hides its object once the given unscaled seconds have passed, like a popup fading out.
class HideAfter : public platform::Component {
public:
    // A point on the engine's unscaled clock, not a duration, so callers add the current time.
    double seconds = 0;
    void OnUpdate() override {
        if (gameObject().engine().time.unscaledTime >= seconds) gameObject().SetActive(false);
    }
};

TEST_F(FlowRunnerTest, ATapWaitsForACoverToGoAwayForASecondAtMost) {
    for (const double coveredFor : {0.5, 1.5}) {
        SCOPED_TRACE(coveredFor);
        auto* cover = platform::GameObject::Create("Cover")->AddComponent<platform::Canvas>();
        // Puts the cover's canvas in front of Home, so that its 2000 by 2000 image takes the hit
        // in place of the button.
        cover->sortingOrder = 10;
        platform::GameObject* overlay =
            platform::GameObject::Create("Overlay", &cover->gameObject().transform());
        overlay->AddComponent<platform::RectTransform>()->sizeDelta = {2000, 2000};
        overlay->AddComponent<platform::Image>();
        cover->gameObject().AddComponent<HideAfter>()->seconds =
            sim.engine().time.unscaledTime + coveredFor;
        sim.Step();
        // Without this the second round would still hold the first round's click and could not
        // show that none got through.
        clicks = 0;

        auto result = RunYaml("steps:\n  - tap: Home/Go\n");
        if (coveredFor < FlowRunner::ACTION_SETTLE_SECONDS) {
            ASSERT_TRUE(result) << result.Error();
            EXPECT_EQ(clicks, 1);
        } else {
            ASSERT_FALSE(result);
            EXPECT_NE(result.Error().find("Cover/Overlay"), std::string::npos) << result.Error();
            EXPECT_EQ(clicks, 0);
        }
        // A hidden cover still exists under the same name, so it is destroyed and a frame is run
        // before the next round builds another.
        platform::GameObject::Destroy(&cover->gameObject());
        sim.Step();
    }
}

TEST_F(FlowRunnerTest, TapOnAMissingElementNamesFileLineAndPath) {
    // The first step passes, so the message has to carry the line of the step that failed, 3, and
    // not that of the flow's start.
    auto result = RunYaml("steps:\n  - expectShown: Home\n  - tap: Home/Stop\n");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("t.yaml:3: tap Home/Stop: not found"), std::string::npos)
        << result.Error();
}

TEST_F(FlowRunnerTest, FailedExpectationsSayWhatWasFound) {
    auto text = RunYaml("steps:\n  - expectText: {path: Home/Label, text: THERE}\n");
    ASSERT_FALSE(text);
    EXPECT_NE(text.Error().find("found \"HERE\""), std::string::npos) << text.Error();

    // Uses the same runner after a failed flow: one failure must not keep it from running the
    // next.
    auto hidden = RunYaml("steps:\n  - expectNotShown: Home\n");
    ASSERT_FALSE(hidden);
    EXPECT_NE(hidden.Error().find("t.yaml:2: expectNotShown Home: is shown"), std::string::npos)
        << hidden.Error();
}

TEST_F(FlowRunnerTest, AnErrorRaisedByAHandlerFailsTheStep) {
    auto result = RunYaml("steps:\n  - tap: Home/Go\n  - tap: Home/Go\n  - back\n");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("t.yaml:3: step failed with an error: screen LoginScreen"),
              std::string::npos)
        << result.Error();
}

TEST_F(FlowRunnerTest, WaitForGivesUpAfterItsTimeOut) {
    const double start = sim.engine().time.unscaledTime;
    auto result = RunYaml("steps:\n  - waitFor: {screen: Settings, timeout: 0.5}\n");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("waitFor Settings: not shown within 0.5 s; shown: Home"),
              std::string::npos)
        << result.Error();
    // Time advances in whole frames, so the wait may end a little past half a second; the margin
    // allows for that.
    EXPECT_NEAR(sim.engine().time.unscaledTime - start, 0.5, 0.05);
}

TEST_F(FlowRunnerTest, PicturesAreComparedByFileNameAndTheNetworkCanBeCut) {
    platform::Image* image = nullptr;
    // Looks through the scene's root objects for one with a child named Go, which is the fixture's
    // button, and takes the Image that SetUp gave it.
    for (platform::GameObject* root : sim.engine().scenes.ActiveScene().GetRootGameObjects())
        if (platform::Transform* go = root->transform().Find("Go"))
            image = go->gameObject().GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    // The flow names the picture as MusicOn, so the comparison has to drop the folder and the
    // extension. The failure message further down shows the full path all the same.
    image->SetSprite("ui/pictures/MusicOn.png");
    auto result = RunYaml(R"(steps:
  - expectPicture: {path: Home/Go, picture: MusicOn}
  - network: off
)");
    ASSERT_TRUE(result) << result.Error();
    EXPECT_FALSE(platform::Connectivity::Current().IsReachable());
    // The simulated outage outlasts the flow and belongs to Connectivity::Current(), not to the
    // fixture. Left on, it would reach later tests.
    platform::Connectivity::Current().SetSimulatedOffline(false);

    auto wrong = RunYaml("steps:\n  - expectPicture: {path: Home/Go, picture: MusicOff}\n");
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.Error().find("expected \"MusicOff\", found \"ui/pictures/MusicOn.png\""),
              std::string::npos)
        << wrong.Error();
}

TEST_F(FlowRunnerTest, AnOutboxCodeIsTypedThroughAVariable) {
    std::vector<std::string> asked;
    runner.SetOutboxReader([&asked](const std::string& to, double timeout) {
        // Records address and timeout as one string. The first step gives "9000000001/4". In the
        // second, "x${code}" has become "x4821" before the reader is called, and with no timeout
        // named the default of 10 is used.
        asked.push_back(to + "/" + std::to_string(static_cast<int>(timeout)));
        return platform::Outcome<std::string>::Success("4821");
    });
    auto result = RunYaml(R"(steps:
  - outbox: {to: "9000000001", into: code, timeout: 4}
  - outbox: {to: "x${code}", into: second}
)");
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(asked, (std::vector<std::string>{"9000000001/4", "x4821/10"}));
    EXPECT_EQ(runner.Variables().at("code"), "4821");
    EXPECT_EQ(runner.Variables().at("second"), "4821");
}

TEST_F(FlowRunnerTest, OutboxAndVariableFailuresNameTheStep) {
    // Has to run before SetOutboxReader is called, as it checks the message for a runner that has
    // no reader.
    auto noReader = RunYaml("steps:\n  - outbox: {to: a, into: code}\n");
    ASSERT_FALSE(noReader);
    EXPECT_NE(noReader.Error().find("t.yaml:2: outbox: this run has no server outbox"),
              std::string::npos)
        << noReader.Error();

    runner.SetOutboxReader([](const std::string&, double) {
        return platform::Outcome<std::string>::Failure("no code sent to that address");
    });
    auto noCode = RunYaml("steps:\n  - outbox: {to: a, into: code}\n");
    ASSERT_FALSE(noCode);
    EXPECT_NE(noCode.Error().find("outbox a: no code sent"), std::string::npos) << noCode.Error();

    // The outbox step before this one failed, so "code" was never stored. The message is about the
    // variable although Home/Go is a button and not an input field, so the text is expanded before
    // the target matters.
    auto unknown = RunYaml("steps:\n  - input: {path: Home/Go, text: \"${code}\"}\n");
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.Error().find("t.yaml:2: input unknown variable \"code\""), std::string::npos)
        << unknown.Error();
}

TEST_F(FlowRunnerTest, FilesCarryASignBetweenClientsThroughEnvironmentVariables) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flow-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("KORVANE_FLOW_VAR_self", dir.c_str(), 1);
    // A second runner is needed because the environment is read while a runner is built: the
    // fixture's own was built before the variable was set. It can be unset straight afterwards,
    // and "self" is still known when the flow runs.
    FlowRunner local{ui, [this] { sim.Step(); }};
    ::unsetenv("KORVANE_FLOW_VAR_self");
    // The raw string has its own delimiter because the pattern contains a closing parenthesis
    // followed by a quote, which would end a plain one.
    auto flow = ParseFlow(R"yaml(steps:
  - writeFile: {file: "${self}/sign", text: "code: 4821 from ${self}"}
  - readFile: {file: "${self}/sign", pattern: "code: ([0-9]+)", into: code, timeout: 1}
)yaml",
                          "t.yaml");
    ASSERT_TRUE(flow) << flow.Error();
    auto result = local.Run(flow.Value());
    ASSERT_TRUE(result) << result.Error();
    // The first group of the pattern is what gets stored: from "code: 4821 from ..." it takes
    // 4821.
    EXPECT_EQ(local.Variables().at("code"), "4821");
    EXPECT_EQ(local.Variables().at("self"), dir.string());
    // Runs on the same runner, so "self" is still set. The expected message shows the expanded
    // path, not the placeholder.
    auto missing = ParseFlow(R"yaml(steps:
  - readFile: {file: "${self}/none", pattern: "(x)", into: x, timeout: 0.5}
)yaml",
                             "t.yaml");
    ASSERT_TRUE(missing);
    auto failed = local.Run(missing.Value());
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.Error().find("t.yaml:2: readFile " + (dir / "none").string() +
                                  ": no match of \"(x)\" within 0.5 s"),
              std::string::npos)
        << failed.Error();
    std::filesystem::remove_all(dir);
}

TEST_F(FlowRunnerTest, AWaitForASceneGivesUpNamingTheActiveOne) {
    // The fixture loads no scene, so the step has to use up its whole second before it fails.
    auto result = RunYaml(R"(steps:
  - waitFor: {scene: CarMultiplayer, timeout: 1}
)");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("t.yaml:2: waitFor scene CarMultiplayer: not reached within 1 s"),
              std::string::npos)
        << result.Error();
}

// Puts the player's car on the road once the given unscaled seconds have passed, as a race
// scene spawns it after its load.
class SpawnCarAfter : public platform::Component {
public:
    // A time on the engine's unscaled clock, as in HideAfter.
    double seconds = 0;
    // Null until the car exists, which also keeps OnUpdate from spawning a second one.
    platform::CarController* car = nullptr;
    void OnUpdate() override {
        if (car || engine().time.unscaledTime < seconds) return;
        car = vehicles_test::MakeCar(engine(), {0, 1, 5}, false);
        platform::PlayerVehicles::RegisterPlayerVehicle(engine(), car);
    }
};

TEST_F(FlowRunnerTest, DriveWaitsForThePlayersCarAndHandsItToTheDriver) {
    vehicles_test::BuildRoad(sim.engine(), 5);
    auto* spawner = platform::GameObject::Create("Spawner")->AddComponent<SpawnCarAfter>();
    // The car appears 1.5 seconds in, well inside the first step's limit of 5, so that step has to
    // wait for it and not fail at once.
    spawner->seconds = sim.engine().time.unscaledTime + 1.5;
    auto result = RunYaml(R"(steps:
  - drive: {throttle: 0.8, timeout: 5}
  - wait: 4
  - drive: {throttle: 0.5}
)");
    ASSERT_TRUE(result) << result.Error();
    ASSERT_NE(spawner->car, nullptr);
    platform::GameObject& car = spawner->car->gameObject();
    // The second drive step must change the throttle of the driver already there, 0.8 to 0.5, and
    // not add another that would compete for the same car.
    ASSERT_EQ(car.GetComponents<platform::AutoDriver>().size(), 1u);
    const auto* driver = car.GetComponent<platform::AutoDriver>();
    EXPECT_FLOAT_EQ(driver->throttle, 0.5f);
    EXPECT_EQ(driver->roadLayers, TrackLayers::RoadMask());
    // The car starts at z = 5, so it has to cover more than 10 units along the road, and the next
    // check keeps it within 2 of the middle.
    EXPECT_GT(car.transform().position().z, 15) << "the driver never drove the car";
    EXPECT_LT(std::fabs(car.transform().position().x), 2);
    platform::GameObject::Destroy(&car);
    sim.Step();
    // Layers::SetName is not tied to this simulation, so the road layer is put back here for the
    // tests that follow.
    platform::Layers::SetName(vehicles_test::ROAD_LAYER, "");
}

TEST_F(FlowRunnerTest, DriveRidesTheBikeTheBikeCameraFollowsWhenThereIsNoCar) {
    vehicles_test::BuildRoad(sim.engine(), 5);
    platform::BikeController* bike = vehicles_test::MakeBike(sim.engine(), {0, 1, 5}, false);
    auto* camera =
        platform::GameObject::Create("Camera")->AddComponent<platform::BikeFollowCamera>();
    // The bike is not registered as the player's vehicle. With no car about, the camera's player
    // is how the step can find it.
    camera->SetPlayer(bike);
    auto result = RunYaml("steps:\n  - drive: {throttle: 1, timeout: 1}\n  - wait: 4\n");
    ASSERT_TRUE(result) << result.Error();
    const auto* driver = bike->gameObject().GetComponent<platform::AutoDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FLOAT_EQ(driver->throttle, 1);
    EXPECT_GT(bike->gameObject().transform().position().z, 15) << "the driver never rode it";
    // The camera goes first because it was given a pointer to the bike.
    platform::GameObject::Destroy(&camera->gameObject());
    platform::GameObject::Destroy(&bike->gameObject());
    sim.Step();
    platform::Layers::SetName(vehicles_test::ROAD_LAYER, "");
}

TEST_F(FlowRunnerTest, DriveWithoutAVehicleGivesUpAfterItsTimeOut) {
    const double start = sim.engine().time.unscaledTime;
    auto result = RunYaml("steps:\n  - wait: 0.2\n  - drive: {throttle: 1, timeout: 0.5}\n");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("t.yaml:3: drive: no vehicle of the player within 0.5 s"),
              std::string::npos)
        << result.Error();
    // 0.2 seconds of waiting plus 0.5 of timeout make 0.7. Were the timeout counted from the start
    // of the flow, the run would end at about 0.5.
    EXPECT_NEAR(sim.engine().time.unscaledTime - start, 0.7, 0.05);
}

}  // namespace
}  // namespace Korvane::App
