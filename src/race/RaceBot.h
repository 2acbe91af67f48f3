#pragma once
// Takes one client into a car race for money without the lobby screens, the way matchmaking
// does: asks the server for a race at an entry amount, meets an opponent in a room by the race's
// properties, shares the road seed and the race's code, records the race on the server, and the
// master loads the race scene for both. Then AutoDriver drives the local car. Flows and load
// runs start two clients with it ("RaceBot" scene); its settings come from the build settings
// (raceBotAmount in rupees, raceBotCarType, raceBotThrottle from 0 to 1, raceBotMode TargetSet
// or TimeEvent, raceBotTheme City, Forest, Snow or Desert: the road this client builds).
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Korvane {

class RaceBot : public platform::Component {
public:
    /// Player property: this client's race record is on the server (the master waits for it).
    static constexpr const char* RECORD_READY_PROP_KEY = "rbr";
    static constexpr double STEP_TIMEOUT = 120;  ///< s any single step may take

    float amount = 10;           ///< rupees: the entry of the race
    int carType = 0;             ///< the CarType driven
    int vehicleType = 0;         ///< the VehicleType raced (1: a bike, of type bikeType)
    int bikeType = 0;            ///< the BikeType ridden
    float throttle = 1;          ///< AutoDriver's throttle
    bool timed = false;          ///< a TimeEvent race instead of a TargetSet one
    std::string theme = "City";  ///< the theme whose road this client builds
    /// What the bot is doing; "racing" once the race scene is loaded, or what failed.
    std::string status = "starting";

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    /// One server request's outcome, filled by its callbacks.
    struct Reply {
        bool done = false;
        bool ok = false;
        std::string text;
    };
    using Callback = std::function<void(std::string_view)>;
    /// The callbacks of a request whose reply lands in the returned record.
    static std::pair<Callback, Callback> Into(const std::shared_ptr<Reply>& reply);
    /// Past the step's deadline; logged as the failure `why`.
    bool TimedOut(double deadline, const char* why);

    platform::Task<void> Run();
    platform::Task<bool> ChooseEntry();
    platform::Task<bool> JoinRace();
    platform::Task<bool> RecordRace();
    void Fail(const std::string& why);
    void TakeTheWheel();

    bool driving = false;
};

}  // namespace Korvane
