#pragma once
// The per-player networked object on each vehicle: registers the vehicle with the race
// controller, carries the rematch remote calls (their receiving ends forward to GameManager),
// and puts a vehicle that stands still off the road back on it.
#include "platform/engine/Component.h"

#include <cstdint>

namespace platform {
class BikeController;
class CarController;
class NetworkView;
}  // namespace platform

namespace Korvane {

class PlayerManager : public platform::Component {
public:
    static constexpr float STUCK_TIME = 10;  ///< s standing still off the road
    static constexpr float GROUND_RAY = 1;   ///< length of the downward ray

    platform::CarController* carController = nullptr;
    platform::BikeController* bikeController = nullptr;
    uint32_t roadLayer;  ///< what counts as road for the stuck check (the road decks)
    float timer = 0;     ///< s the vehicle has been stuck

    PlayerManager();

    /// The vehicle's networked view (on the same object), or null.
    platform::NetworkView* View() const { return view; }
    /// The owner's actor number, 0 without a view.
    int ActorNumber() const;
    bool IsMine() const;

    void SendPlayAgainRequest(bool sendFromWinner);
    void AcceptPlayAgainRequest();
    void DenyPlayerAgainRequest();

    /// One frame of the stuck check, `dt` seconds long.
    void CheckStuck(float dt);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    platform::NetworkView* view = nullptr;
    bool registered = false;
};

}  // namespace Korvane
