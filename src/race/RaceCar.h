#pragma once
// A car's part in a race, on the root of every networked car template beside its NetworkView:
// whether it is the local player's, the owner's nickname and view, and the one report of the
// finishing line (the first time its collider meets the trigger tagged "FinishingLine", on every
// client, for both cars, with the owner's actor number).
#include "platform/engine/Component.h"

#include <string>

namespace platform {
class CarController;
class NetworkView;
}  // namespace platform

namespace Korvane {

class RaceCar : public platform::Component {
public:
    static constexpr const char* FINISHING_LINE_TAG = "FinishingLine";

    /// The car belongs to the local player.
    bool IsMine() const;
    /// The owner's nickname in the room.
    std::string PlayerName() const;
    platform::NetworkView* View() const { return view; }
    platform::CarController* Car() const { return car; }
    /// The owner is in the room and connected.
    bool IsOwnerActive() const;
    bool HasReportedFinish() const { return reported; }

    void OnCreate() override;
    void OnTriggerEnter(platform::Collider& other) override { Report(other); }
    void OnTriggerStay(platform::Collider& other) override { Report(other); }
    void OnTriggerExit(platform::Collider& other) override { Report(other); }

private:
    void Report(platform::Collider& other);

    platform::NetworkView* view = nullptr;
    platform::CarController* car = nullptr;
    bool reported = false;
};

}  // namespace Korvane
