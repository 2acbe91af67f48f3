#pragma once
// What the race setup screen and the entry-amount popup do when the room join they asked for
// ends: the join properties, then the matchmaking screen, or first the registration of a
// private room that this player created; a refused join by name shows its message. Listens
// only between Listen and Stop (the element's enable and disable).
#include "network/RoomSubscriptions.h"
#include "screens/common/ReplyGuard.h"

#include <functional>
#include <string>

namespace UISystem {
class Screen;
}

namespace Korvane::UI {

class RoomJoinHandling {
public:
    struct Options {
        std::string from;                         ///< the element's name, for visit reports
        std::function<UISystem::Screen*()> over;  ///< where messages go
        std::string joinFailedMessage;
        std::function<void()> afterJoinFailed;  ///< when that message closes
    };

    void Listen(Options options);
    void Stop() { room.Clear(); }

    /// Registers the private room this player created; the matchmaking screen on success,
    /// otherwise the message and the room left (the seat kept for its time-to-live).
    void RegisterPrivateRoom();

private:
    void OnJoined();
    void OnJoinFailed();

    Options options;
    RoomSubscriptions room;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
