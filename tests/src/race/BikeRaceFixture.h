#pragma once
// The bike race scene of one client against an opponent on the same in-process room service:
// the car race's fixture with the local player on a bike and an opponent who instantiates his
// bike and streams its nine-value state record the way the other player's game does.
#include "network/BikeNetworkState.h"
#include "platform/vehicles/BikeController.h"
#include "race/BikeMultiplayer.h"
#include "race/BikeNetworkSync.h"
#include "src/race/RaceSceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Tests {

class BikeRaceFixture : public RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        ASSERT_TRUE(platform::SceneFiles::Register(sim.engine(), "BikeMultiplayer"));
        GameEnums::vehicleType = VehicleType::Bike;
        BikeMultiplayer::resetCounter = 0;
    }
    void TearDown() override {
        RaceSceneFixture::TearDown();
        GameEnums::vehicleType = VehicleType::Car;
    }

    /// Both in one bike room; the local player rides bike type `bikeType`.
    void JoinBikeRoom(bool masterIsLocal = true, int bikeType = 0, uint8_t raceMode = 0) {
        JoinRoom(masterIsLocal, 42, raceMode);
        for (platform::RoomClient* c : {local.get(), peer.get()})
            ASSERT_TRUE(
                c->SetPlayerProperties({{std::string(GameConstants::VEHICLE_TYPE), uint8_t{1}},
                                        {std::string(GameConstants::BIKE_TYPE),
                                         static_cast<uint8_t>(c == local.get() ? bikeType : 1)}}));
        sim.Simulate(0.5);
    }

    void LoadBikeScene() { LoadRaceScene("BikeMultiplayer"); }

    BikeMultiplayer* BikeScene() const { return SceneController<BikeMultiplayer>(); }

    /// The bike of the scene that is (or is not) the local player's.
    BikeNetworkSync* Bike(bool mine) const {
        for (platform::GameObject* object : platform::GameObject::FindGameObjectsWithTag("Player"))
            if (auto* bike = object->GetComponent<BikeNetworkSync>())
                if (bike->IsMine() == mine) return bike;
        return nullptr;
    }

    /// The local bike, once spawned; AutoDriver rides it at `throttle`.
    platform::BikeController* RideLocalBike(float throttle = 1) {
        if (!WallUntil([&] { return Bike(true) != nullptr; })) return nullptr;
        platform::BikeController* bike = Bike(true)->bikeControl;
        AutoDrive(bike->gameObject(), throttle);
        return bike;
    }

    /// The opponent publishes a road hash (the local one when empty), then his bike.
    void PeerRides(std::string hash = {}) {
        ASSERT_NO_FATAL_FAILURE(PeerArrives(std::move(hash), "vehicles/network/Offroad.json"));
        ASSERT_TRUE(Until([&] { return Bike(false) != nullptr; }));
    }

    /// One record of the opponent's bike.
    void PeerSends(platform::Vector3 position, platform::Vector3 velocity, bool crashed = false) {
        BikeNetworkState s;
        s.accelFwd = 1;
        s.steerAmount = 0.25f;
        s.crash = crashed;
        s.position = position;
        s.rotation = platform::Quaternion::Identity();
        s.velocity = velocity;
        s.frontWheelRotation = platform::Quaternion::Euler(30, 10, 0);
        s.rearWheelRotation = platform::Quaternion::Euler(60, 0, 0);
        const auto bytes = s.Encode();
        ASSERT_TRUE(peer->SendState(peerView, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }

    /// Moves the opponent's bike `speed` units/s along the road, streaming at 10 Hz.
    void PeerRidesOn(float speed, double seconds, const std::function<bool()>& stop = {}) {
        PeerMoves(speed, seconds, stop, [&] { PeerSends({1.8f, 0.5f, peerZ}, {0, 0, speed}); });
    }
};

}  // namespace Korvane::Tests
