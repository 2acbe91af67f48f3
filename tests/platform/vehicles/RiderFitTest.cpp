// The rider on each bike to ride: sitting on the seat, hands on the ends of the bars, boots
// clear of the road, the helmet on top; and a race's networked bike carries the same rider.
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/BikeController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace platform;

struct RiderCase {
    const char* bike;
    const char* seat;  ///< the seat's object in the model
};

void PrintTo(const RiderCase& param, std::ostream* out) {
    *out << param.bike;
}

class RiderFitTest : public ::testing::TestWithParam<RiderCase> {
protected:
    void SetUp() override {
        sim.engine().MakeCurrent();
        auto made = Instantiate(std::string("vehicles/bikes/") + GetParam().bike + ".json");
        ASSERT_TRUE(made) << made.Error();
        bike = made.Value();
        rider = bike->transform().Find("Rider");
        model = bike->transform().Find(GetParam().bike);
        ASSERT_NE(rider, nullptr) << "no rider on the " << GetParam().bike;
        ASSERT_NE(model, nullptr);
    }
    Vector3 At(const Transform& parent, const char* path) const {
        const Transform* part = parent.Find(path);
        EXPECT_NE(part, nullptr) << path;
        return part ? part->position() : Vector3{};
    }
    /// Half the size of a part's mesh along its own y axis (a bar's length, a seat's thickness).
    float HalfHeight(const Transform& parent, const char* path) const {
        const Transform* part = parent.Find(path);
        const auto* mesh = part ? part->gameObject().GetComponent<MeshRenderer>() : nullptr;
        return mesh ? mesh->size.y / 2 : 0;
    }
    static std::string Text(const std::string& file) {
        std::ifstream in(DataFolder::ContentRoot() / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Simulation sim{50};
    GameObject* bike = nullptr;
    Transform* rider = nullptr;
    Transform* model = nullptr;
};

TEST_P(RiderFitTest, SitsOnTheSeatWithHandsOnTheBarsAndBootsClearOfTheRoad) {
    const Vector3 seat = At(*model, GetParam().seat);
    const float seatTop = seat.y + HalfHeight(*model, GetParam().seat);
    EXPECT_NEAR(rider->position().y, seatTop, 0.02f) << "the hips rest on the seat";
    EXPECT_NEAR(rider->position().z, seat.z, 0.25f) << "and on its length";

    // The bar lies along x: its ends are half its length either side of its middle.
    const Vector3 bar = At(*model, "Handlebar");
    const float reach = HalfHeight(*model, "Handlebar");
    for (const auto& [glove, side] : {std::pair{"GloveL", -1.0f}, {"GloveR", 1.0f}}) {
        const Vector3 hand = At(*rider, glove);
        EXPECT_NEAR(hand.x, side * reach, 0.13f) << glove;
        EXPECT_NEAR(hand.y, bar.y, 0.1f) << glove;
        EXPECT_NEAR(hand.z, bar.z, 0.1f) << glove;
    }

    const auto* controller = bike->GetComponent<BikeController>();
    const float road = controller->frontWheel->position().y - controller->tuning.wheelRadius;
    for (const char* boot : {"BootL", "BootR"})
        EXPECT_GT(At(*rider, boot).y - 0.06f, road + 0.05f) << boot;
    const float helmet = At(*rider, "Helmet").y;
    for (const char* part : {"Torso", "UpperArmL", "UpperArmR", "GloveL", "GloveR"})
        EXPECT_LT(At(*rider, part).y, helmet) << part;
    EXPECT_GT(helmet, bar.y + 0.2f) << "the head shows over the bars";
}

TEST_P(RiderFitTest, TheRaceBikeCarriesTheSameModelAndRider) {
    // The race template adds the game's own parts (the wrong-way sign) after the riding ones.
    auto children = [](const std::string& path) {
        return nlohmann::json::parse(Text(path), nullptr, true, true).at("children");
    };
    const std::string name = std::string(GetParam().bike) + ".json";
    const nlohmann::json riding = children("vehicles/bikes/" + name);
    nlohmann::json raced = children("vehicles/network/" + name);
    ASSERT_GE(raced.size(), riding.size());
    raced.erase(raced.begin() + static_cast<std::ptrdiff_t>(riding.size()), raced.end());
    EXPECT_EQ(raced, riding);
}

INSTANTIATE_TEST_SUITE_P(Bikes, RiderFitTest,
                         ::testing::Values(RiderCase{"Ninja", "Seat"}, RiderCase{"Offroad", "Seat"},
                                           RiderCase{"Ducati", "Seat"},
                                           RiderCase{"HondaCB", "Seat"},
                                           RiderCase{"Jawa", "Saddle"}, RiderCase{"Z1000", "Seat"}),
                         [](const auto& info) { return std::string(info.param.bike); });

}  // namespace
