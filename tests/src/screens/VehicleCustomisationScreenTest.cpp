/*
 * Exercises the garage, where vehicles are stepped through and painted, and the hub screens and
 * class popups around it. The garage tests build two showroom rows as scene JSON, open the garage
 * through the controller, act by clicks and swipes, and compare the row's selection, the global
 * choice in GameEnums, the saved colours and the shared materials. The hub tests use the base
 * fixture without a showroom and look at which screen ends up shown and, in most of them, which
 * visit was reported. Several tests run a table of cases in one body, so each pass has to load a
 * fresh scene before it acts.
 */
#include "screens/VehicleCustomisationScreen.h"

#include "content/showroom/CarVisualizer.h"
#include "content/showroom/VehicleColor.h"
#include "content/showroom/VehicleCustomizer.h"
#include "content/showroom/VisualizationController.h"
#include "content/showroom/VisualizerData.h"
#include "core/GameEnums.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SettingsStore.h"
#include "tests/src/screens/StartScreensFixture.h"

#include <functional>

namespace Korvane::UI::Tests {
namespace {

// A showroom row of three stand-in vehicles, each with a body painted by its own material.
std::string RowJson(const std::string& row, const std::string& kind,
                    const std::vector<std::string>& types) {
    // Two lists grow side by side: children holds the vehicle objects, entries the paths by which
    // the row's controller refers to them. Both follow the order of types, so a vehicle's id
    // equals its position in the row.
    std::string children;
    std::string entries;
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string& t = types[i];
        // For row "Cars" and i = 1 with type "Coupe" this gives "Stage/Cars/Coupe", id 1, body
        // "Stage/Cars/Coupe/Body" and material "Materials/PaintCoupe". The path is absolute from
        // the scene's root object, so the row only works below one named Stage.
        const std::string path = fmt::format("Stage/{}/{}", row, t);
        children += fmt::format(
            R"({}{{"name": "{}", "active": false, "components": [
              {{"type": "{}Visualizer", "FinalPosition": [0, 0, 0], "FinalRotation": [0, 90, 0]}},
              {{"type": "VehicleCustomizer", "vehicleType": "{}", "{}": "{}",
                "bodyRenderer": "{}/Body"}},
              {{"type": "VisualizerData", "id": {}, "visualizer": "{}", "customizer": "{}"}}],
             "children": [{{"name": "Body", "components": [{{"type": "MeshRenderer",
               "material": "Materials/Paint{}"}}]}}]}})",
            i ? "," : "", t, kind, kind, kind == "Car" ? "carType" : "bikeType", t, path, i, path,
            path, t);
        // The comma goes before each item but the first, which keeps both JSON lists valid without
        // trimming a trailing one.
        entries += fmt::format(R"({}"{}")", i ? "," : "", path);
    }
    // The row and its vehicles start inactive, so whatever a test finds active was switched on by
    // the garage. The doubled braces are literal braces to fmt; the threshold of 40 is what the
    // swipe case is measured against.
    return fmt::format(
        R"({{"name": "{}", "active": false, "components": [{{"type": "VisualizationController",
          "swipeThreshHold": 40, "visualizerDatas": [{}]}}], "children": [{}]}})",
        row, entries, children);
}

class GarageTest : public StartScreensTest {
protected:
    // Runs once from gtest and again before each case of the table. The settings store is new each
    // time, so no colour saved by one case reaches the next.
    void SetUp() override {
        StartScreensTest::SetUp();
        platform::SettingsStore::SetCurrent(std::make_shared<platform::MemorySettingsStore>());
        // The bodies name these materials, one per type, so they are created before the scene is
        // loaded. Separate materials let a test tell which vehicle was painted.
        for (const char* t : {"Sedan", "Coupe", "Zonda", "Ninja", "Offroad", "Ducati"})
            platform::MaterialLibrary::Create(fmt::format("Materials/Paint{}", t));
        // GameEnums is global and some cases leave it in bike mode, so the mode is set back before
        // the garage opens.
        GameEnums::vehicleType = VehicleType::Car;
        LoadScene(R"({"name": "Ticks", "components": [{"type": "ProcessingUpdate"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "HomeScreen", "screens": ["Home", "VehicleCustomisationScreen"],
            "screenNames": ["HomeScreen", "VehicleCustomisationScreen"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"name": "Stage", "children": [)" +
                  RowJson("Cars", "Car", {"Sedan", "Coupe", "Zonda"}) + "," +
                  RowJson("Bikes", "Bike", {"Ninja", "Offroad", "Ducati"}) + R"(]},
            {"prefab": "ui/VehicleCustomisationScreen.json", "overrides": [{"path": "",
              "type": "VehicleCustomisationScreen", "showroomStage": "Stage",
              "visualizationControllers": ["Stage/Cars", "Stage/Bikes"]}]},
            {"prefab": "ui/InformationPopup.json"},)" +
                  StandInScreen("Home"));
        OpenGarage();
    }
    // The base unloads the scene first, so the materials are cleared only after the showroom that
    // uses them has gone.
    void TearDown() override {
        StartScreensTest::TearDown();
        platform::MaterialLibrary::Clear();
    }

    // Also called by cases that went back to Home, to open the same garage a second time with its
    // rows kept as they were.
    void OpenGarage() {
        Controller().ChangeScreen(ScreenName::VehicleCustomisationScreen);
        sim.Step(2);
    }
    VehicleCustomisationScreen& Garage() {
        return *Controller().GetScreen<VehicleCustomisationScreen>(
            ScreenName::VehicleCustomisationScreen);
    }
    // Index 0 is the car row and 1 the bike row, following the order of visualizationControllers
    // in the scene's override.
    VisualizationController& Row(size_t index) { return *Garage().visualizationControllers[index]; }
    /// "Cars/Sedan": the vehicle of that row.
    platform::GameObject* Vehicle(const std::string& path) {
        // "Cars/Sedan" splits into "Cars", which picks row 0, and "Sedan", which is looked up
        // below that row; a first part other than "Cars" means the bike row. Hidden vehicles are
        // found too, so activeSelf() can be asked of them, while an unknown name gives null.
        const size_t slash = path.find('/');
        VisualizationController& row = Row(path.substr(0, slash) == "Cars" ? 0 : 1);
        platform::Transform* found = row.gameObject().transform().Find(path.substr(slash + 1));
        return found ? &found->gameObject() : nullptr;
    }
    // Reads the shared material from the library, not the one a particular renderer holds; the
    // race vehicle case depends on that difference.
    static platform::Color Paint(const std::string& type) {
        return platform::MaterialLibrary::Load("Materials/Paint" + type)->color;
    }
    // The path is relative to the garage's Content object, so "Palette/Color1" reaches a nested
    // button. A failed assertion leaves only this helper, and the calling case carries on.
    void Tap(const std::string& name) {
        ASSERT_TRUE(driver.Click("VehicleCustomisationScreen/Content/" + name));
        sim.Step();
    }
    /// A drag of the primary pointer over the showroom, one frame per move.
    void Swipe(float dx) {
        // With dx = -120 the pointer goes down at x = 360, moves to 300 and is released at 240.
        // The step after each event lets a frame see it before the next one arrives.
        const platform::Vector2 start{360, 640};
        ui.input().PointerDown(start);
        sim.Step();
        ui.input().PointerMove(start + platform::Vector2{dx / 2, 0});
        sim.Step();
        ui.input().PointerUp(start + platform::Vector2{dx, 0});
        sim.Step();
    }
    /// A showroom vehicle as the pack delivers one: a car visualiser and a customiser.
    platform::GameObject* Loaded(const std::string& name) {
        // The carType is Dodge whatever the name, so "Dodge" and "Jeep" objects differ only by
        // name, which is what the row's check for duplicates goes by.
        auto* object = platform::GameObject::Create(name);
        object->AddComponent<CarVisualizer>();
        object->AddComponent<VehicleCustomizer>()->carType = CarType::Dodge;
        return object;
    }
};

TEST_F(GarageTest, TheShowroomsEdgeCases) {
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // Each check begins with the garage just opened in car mode and the Sedan, id 0, selected.
    const Case cases[] = {
        {"stepping past the last vehicle shows the first",
         [this] {
             // The ids run 0, 1, 2 and then wrap to 0. The global carType has to follow at every
             // stop, and only the selected vehicle may stay active.
             this->Tap("Next");
             this->Tap("Next");
             EXPECT_EQ(GameEnums::carType, CarType::Zonda);
             this->Tap("Next");
             EXPECT_EQ(this->Row(0).selectedID, 0);
             EXPECT_EQ(GameEnums::carType, CarType::Sedan);
             EXPECT_TRUE(this->Vehicle("Cars/Sedan")->activeSelf());
             EXPECT_FALSE(this->Vehicle("Cars/Zonda")->activeSelf());
             EXPECT_TRUE(this->logs->Contains("SELECTED ID: 0"));
         }},
        {"stepping back from the first vehicle shows the last",
         [this] {
             // One step back from id 0 wraps to 2, the last of three. The angle of 90 is the
             // FinalRotation given in RowJson, so showing a vehicle also puts it in its final
             // pose.
             this->Tap("Prev");
             EXPECT_EQ(this->Row(0).selectedID, 2);
             EXPECT_EQ(GameEnums::carType, CarType::Zonda);
             EXPECT_TRUE(this->Vehicle("Cars/Zonda")->activeSelf());
             EXPECT_FALSE(this->Vehicle("Cars/Sedan")->activeSelf());
             EXPECT_EQ(this->Vehicle("Cars/Zonda")->transform().localEulerAngles().y, 90);
         }},
        {"swipes step both ways; a short drag does not",
         [this] {
             // A swipe to the left steps back, 0 to 2, and one to the right steps forward, 2 to 0.
             // The last drag of 30 stays under the threshold of 40 and changes nothing.
             this->Swipe(-120);
             EXPECT_EQ(this->Row(0).selectedID, 2);
             this->Swipe(120);
             EXPECT_EQ(this->Row(0).selectedID, 0);
             this->Swipe(30);
             EXPECT_EQ(this->Row(0).selectedID, 0);
         }},
        {"a vehicle added twice under the same name is destroyed on the second add",
         [this] {
             // Adding the same object again neither makes a second entry nor destroys it, whereas
             // a different object with a known name is destroyed. So three built-in entries and
             // one added make four, and the new entry takes the next id, 3.
             platform::GameObject* first = this->Loaded("Dodge");
             this->Row(0).AddVisulizer(first);
             this->Row(0).AddVisulizer(first);
             platform::GameObject* twin = this->Loaded("Dodge");
             this->Row(0).AddVisulizer(twin);
             this->sim.Step();
             EXPECT_EQ(this->Row(0).visualizerDatas.size(), 4u);
             EXPECT_EQ(this->Row(0).visualizerDatas[3]->id, 3);
             EXPECT_FALSE(platform::GameObject::Exists(twin));
             EXPECT_TRUE(platform::GameObject::Exists(first));
             // An added vehicle becomes a child of the row and stays hidden until it is selected.
             EXPECT_FALSE(first->activeSelf());
             EXPECT_EQ(first->transform().parent(), &this->Row(0).gameObject().transform());
         }},
        {"after DeleteVisulizer only the three built-in entries remain",
         [this] {
             // Two additions make five entries, so stepping back from 0 lands on 4, an added
             // vehicle. Deleting while it is selected shows that the selection returns to 0 and
             // does not point past the three entries left.
             platform::GameObject* added = this->Loaded("Dodge");
             this->Row(0).AddVisulizer(added);
             this->Row(0).AddVisulizer(this->Loaded("Jeep"));
             this->Tap("Prev");
             EXPECT_EQ(this->Row(0).selectedID, 4);
             this->Row(0).DeleteVisulizer();
             this->sim.Step();
             EXPECT_EQ(this->Row(0).visualizerDatas.size(), 3u);
             EXPECT_TRUE(this->Row(0).visualObjects.empty());
             EXPECT_FALSE(platform::GameObject::Exists(added));
             EXPECT_EQ(this->Row(0).selectedID, 0);
             // The row remembers names beyond the deletion, so a new "Dodge" is turned away and
             // the count stays at three.
             this->Row(0).AddVisulizer(this->Loaded("Dodge"));  // the name stays known
             this->sim.Step();
             EXPECT_EQ(this->Row(0).visualizerDatas.size(), 3u);
         }},
        {"a colour is applied, saved as #RRGGBBAA and logged",
         [this] {
             // The colour is saved under the type's name. In #E53935FF the red byte E5 is 229, or
             // about 0.898 of 255, and the green byte 39 is 57, or about 0.224; the tolerance
             // absorbs float rounding.
             this->Tap("Palette/Color1");
             EXPECT_EQ(platform::SettingsStore::Current().GetString("Sedan"), "#E53935FF");
             EXPECT_TRUE(this->logs->Contains("SAVED COLOR: Sedan #E53935FF"));
             const platform::Color red = this->Paint("Sedan");
             EXPECT_NEAR(red.r, 0xE5 / 255.0f, 1e-4);
             EXPECT_NEAR(red.g, 0x39 / 255.0f, 1e-4);
         }},
        {"a type with no saved colour is painted white",
         [this] {
             // The paints are spoiled beforehand so that a change can be seen: red has no green or
             // blue, so both reading 1 proves the Coupe turned white.
             platform::MaterialLibrary::Load("Materials/PaintCoupe")->color =
                 platform::Color::Red();
             platform::SettingsStore::Current().SetString("Zonda", "not a colour");
             platform::MaterialLibrary::Load("Materials/PaintZonda")->color =
                 platform::Color::Blue();
             this->Tap("Next");
             EXPECT_EQ(this->Paint("Coupe").g, 1);
             EXPECT_EQ(this->Paint("Coupe").b, 1);
             this->Tap("Next");  // a saved text that is no colour leaves the paint
             // Blue has no red, so a red of 0 shows the Zonda was not painted white. Showing the
             // Coupe in white must not save that colour either, hence the missing key.
             EXPECT_EQ(this->Paint("Zonda").r, 0);
             EXPECT_FALSE(platform::SettingsStore::Current().HasKey("Coupe"));
         }},
        {"opening the garage in bike mode shows the bike showroom after the cars",
         [this] {
             // The mode is read when the garage opens, so the case changes it, leaves for Home and
             // comes back. From then on Next moves the bike choice alone, from the first bike to
             // the second, and carType keeps its value.
             GameEnums::vehicleType = VehicleType::Bike;
             this->Controller().ChangeScreen(ScreenName::HomeScreen);
             this->sim.Step();
             this->OpenGarage();
             EXPECT_EQ(this->Garage().Showroom(), &this->Row(1));
             EXPECT_TRUE(this->Row(1).gameObject().activeSelf());
             EXPECT_FALSE(this->Row(0).gameObject().activeSelf());
             this->Tap("Next");
             EXPECT_EQ(GameEnums::bikeType, BikeType::Offroad);
             EXPECT_EQ(GameEnums::carType, CarType::Sedan);
         }},
        {"opening the garage in bike mode shows the bike showroom after the bikes",
         [this] {
             // Here the bike row is already showing when the garage closes. Leaving must hide both
             // the row and the stage, and coming back must show the same row with the Offroad
             // still selected.
             this->Tap("VehicleType");
             EXPECT_EQ(this->Garage().Showroom(), &this->Row(1));
             this->Tap("Next");  // the bike row in car mode keeps the car choice
             EXPECT_EQ(GameEnums::bikeType, BikeType::Offroad);
             EXPECT_EQ(GameEnums::carType, CarType::Sedan);
             GameEnums::vehicleType = VehicleType::Bike;
             this->Controller().ChangeScreen(ScreenName::HomeScreen);
             this->sim.Step();
             EXPECT_FALSE(this->Row(1).gameObject().activeSelf());
             EXPECT_FALSE(this->Garage().showroomStage->activeSelf());
             this->OpenGarage();
             EXPECT_EQ(this->Garage().Showroom(), &this->Row(1));
             EXPECT_FALSE(this->Row(0).gameObject().activeSelf());
             EXPECT_TRUE(this->Vehicle("Bikes/Offroad")->activeSelf());  // its choice again
         }},
        {"a race vehicle wears the saved colour of the chosen model on its own paint",
         [this] {
             // The colour is looked up by the global choice of mode and model, not by anything on
             // the vehicle itself, which is why GameEnums is set before SetVehicleColor.
             platform::SettingsStore::Current().SetString("Ducati", "#00FF00FF");
             GameEnums::vehicleType = VehicleType::Bike;
             GameEnums::bikeType = BikeType::Ducati;
             auto* vehicle = platform::GameObject::Create("RaceBike");
             auto* body = vehicle->AddComponent<platform::MeshRenderer>();
             body->materialName = "Materials/PaintDucati";
             auto* paint = vehicle->AddComponent<VehicleColor>();
             paint->bodyRenderer = body;
             paint->SetVehicleColor();
             EXPECT_EQ(paint->SelectedColor.g, 1);
             EXPECT_EQ(paint->SelectedColor.r, 0);
             // The red of 0 is on the body's own material, while the library's Ducati paint still
             // has a red of 1. Painting a race vehicle therefore leaves the showroom's copy alone.
             EXPECT_EQ(body->material()->color.r, 0);
             EXPECT_EQ(this->Paint("Ducati").r, 1);  // the showroom's paint stays
             EXPECT_FALSE(paint->IsMine());
             // The same body is painted again after the choice moves to a car with no saved
             // colour, so the earlier green has to give way to white.
             GameEnums::vehicleType = VehicleType::Car;
             GameEnums::carType = CarType::Coupe;  // nothing saved: white
             paint->SetVehicleColor();
             EXPECT_EQ(body->material()->color.r, 1);
         }},
        {"a palette index beyond the colours paints nothing",
         [this] {
             // Calls the handler directly because no button carries such an index. The Sedan is
             // selected, so its key is the one a stray save would create.
             this->Garage().OnColorButtonClicked(99);
             EXPECT_FALSE(platform::SettingsStore::Current().HasKey("Sedan"));
         }},
    };
    // gtest has already run SetUp once, so each pass undoes the current scene before building the
    // next, and gtest's own TearDown ends the last one. The fixture's members, the log capture
    // among them, live on through all cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.Clear();
        TearDown();
        SetUp();
        c.check();
    }
}

}  // namespace
}  // namespace Korvane::UI::Tests

namespace Korvane::UI::Tests {
namespace {

using CustomisationHubTest = StartScreensTest;

// The hubs' buttons: where each lands and the visit it reports. The bike hub, which has no
// screen name of its own, answers here to the car hub's.
TEST_F(CustomisationHubTest, EachButtonLandsOnItsScreenOrKeepsTheOneShown) {
    struct Case {
        const char* button;
        const char* shown;  ///< the screen object shown after
        const char* visit;  ///< the last visit reported; empty: none
    };
    // Both hubs report their visits as coming from VehicleCustomisationScreen. Where the visit is
    // empty the click must report none, even if the screen changes, as with the car hub's Profile
    // and Garage.
    const Case cases[] = {
        {"CarCustomisationScreen/Content/Back", "Home", "HomeScreen<VehicleCustomisationScreen"},
        {"CarCustomisationScreen/Content/Lobby", "Home", "HomeScreen<VehicleCustomisationScreen"},
        {"CarCustomisationScreen/Content/Profile", "Profile", ""},
        {"CarCustomisationScreen/Content/Garage", "VehicleCustomisationScreen", ""},
        {"CarCustomisationScreen/Content/Leaderboard", "CarCustomisationScreen", ""},
        {"CarCustomisationScreen/Content/CreateRace", "CarCustomisationScreen", ""},
        {"CarCustomisationScreen/Content/RaceNow", "CarCustomisationScreen", ""},
        {"BikeCustmisationScreen/Content/Profile", "Profile",
         "ProfileScreen<VehicleCustomisationScreen"},
        {"BikeCustmisationScreen/Content/Back", "Home", "HomeScreen<VehicleCustomisationScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string_view button = c.button;
        // The part before the first slash is the hub's object name, which is also its layout's
        // file name, so the button path alone decides which hub is loaded.
        const std::string hub(button.substr(0, button.find('/')));
        library.Clear();
        LoadScene(
            fmt::format(R"({{"name": "Services", "components": [{{"type": "AnalyticsTracker"}}]}},
            {{"name": "ViewController", "components": [{{"type": "ViewController",
            "initScreen": "CarCustomisationScreen",
            "screens": ["{0}", "Home", "Profile", "VehicleCustomisationScreen"],
            "screenNames": ["CarCustomisationScreen", "HomeScreen", "ProfileScreen",
                            "VehicleCustomisationScreen"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}}]}},
            {{"prefab": "ui/{0}.json"}},
            {{"prefab": "ui/VehicleCustomisationScreen.json"}},
            {{"prefab": "ui/InformationPopup.json"}},)",
                        hub) +
            StandInScreen("Home") + "," + StandInScreen("Profile"));
        // Recorded visits are not tied to the scene and may include earlier passes, so the count
        // is taken after loading and just before the click.
        const size_t visitsBefore = Visits().size();
        const auto clicked = driver.Click(c.button);
        ASSERT_TRUE(clicked) << clicked.Error();
        sim.Step(2);
        EXPECT_TRUE(driver.IsShown(c.shown)) << driver.DescribeShown();
        // A button that keeps the hub on screen has the hub itself as its expected screen, so the
        // check that it is hidden applies only to the others.
        if (std::string_view(c.shown) != hub) {
            EXPECT_FALSE(driver.IsShown(hub));
        }
        // The first character of an empty string is the terminating zero, so this tests whether a
        // visit is expected at all.
        if (*c.visit) {
            EXPECT_EQ(Visits().back(), c.visit);
        } else {
            EXPECT_EQ(Visits().size(), visitsBefore);
        }
        if (std::string_view(c.button).ends_with("RaceNow")) {
            EXPECT_TRUE(logs->Contains("RaceNow"));
        }
        // Unloads this pass's controller and screens before the next pass registers new text under
        // the same scene name.
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(CustomisationHubTest, TheClassPopupsContinueToTheVehicleClassChoice) {
    // Both popups go through the same scene, with {0} naming the popup and its layout, so they are
    // held to the same result.
    for (const char* popup : {"CarPopup", "BikePopup"}) {
        SCOPED_TRACE(popup);
        library.Clear();
        LoadScene(
            fmt::format(R"({{"name": "ViewController", "components": [{{"type": "ViewController",
            "initScreen": "CarCustomisationScreen", "screens": ["CarCustomisationScreen", "Home"],
            "screenNames": ["CarCustomisationScreen", "HomeScreen"],
            "popups": ["InformationPopup", "{0}"], "popupNames": ["InformationPopup", "{0}"]}}]}},
            {{"prefab": "ui/CarCustomisationScreen.json"}}, {{"prefab": "ui/InformationPopup.json"}},
            {{"prefab": "ui/{0}.json"}},)",
                        popup) +
            StandInScreen("Home"));
        ASSERT_TRUE(Controller().ShowPopup(
            std::string_view(popup) == "CarPopup" ? PopupName::CarPopup : PopupName::BikePopup));
        // Clicking is left until the animation has had 30 frames to run.
        sim.Step(30);  // the popup scales and fades in
        ASSERT_TRUE(driver.IsShown(popup));
        ASSERT_TRUE(driver.Click(fmt::format("{}/Content/Continue", popup)));
        sim.Step(2);
        EXPECT_FALSE(driver.IsShown(popup));
        EXPECT_TRUE(driver.IsShown("Home"));
        EXPECT_FALSE(driver.IsShown("CarCustomisationScreen"));
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(CustomisationHubTest, ContinueAndBackInTheGarageGoToTheVehicleScreenNotTheHub) {
    // The Continue button and the back key must lead to the same place, so both run through one
    // set of checks.
    for (const bool byBackKey : {false, true}) {
        library.Clear();
        LoadScene(R"({"name": "Services", "components": [{"type": "AnalyticsTracker"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
        "initScreen": "VehicleCustomisationScreen",
        "screens": ["VehicleCustomisationScreen", "Hub", "VehicleMode"],
        "screenNames": ["VehicleCustomisationScreen", "CarCustomisationScreen", "VehicalModeScreen"],
        "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
        {"prefab": "ui/VehicleCustomisationScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
                  StandInScreen("Hub") + "," + StandInScreen("VehicleMode"));
        if (byBackKey)
            driver.PressBack();
        else
            ASSERT_TRUE(driver.Click("VehicleCustomisationScreen/Content/Continue"));
        sim.Step(2);
        EXPECT_TRUE(driver.IsShown("VehicleMode")) << driver.DescribeShown();
        EXPECT_FALSE(driver.IsShown("Hub"));
        EXPECT_FALSE(driver.IsShown("VehicleCustomisationScreen"));
        // back() on an empty vector is undefined, so the test stops here if no visit was recorded.
        ASSERT_FALSE(Visits().empty());
        EXPECT_EQ(Visits().back(), "VehicalModeScreen<VehicleCustomisationScreen");
    }
}

}  // namespace
}  // namespace Korvane::UI::Tests
