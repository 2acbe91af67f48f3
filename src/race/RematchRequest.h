#pragma once
// The server's say before a rematch: a new race for money is asked for ("request_race") before
// the request or the acceptance goes to the opponent, so nobody is sent into a race the wallet
// cannot pay. Also how the result screens count the opponent who is still there.
#include "screens/common/ReplyGuard.h"

#include <functional>
#include <string>

namespace Korvane::UI {

class RematchRequest {
public:
    static constexpr const char* OPPONENT_LEFT = "Opponent left the race";

    /// Raises the loading overlay and asks the server; a reply with status 1 runs `onGranted`,
    /// any other reply shows its message and a failure its error text, through `show`. False
    /// (nothing sent) while the server calls are off.
    static bool Send(const ReplyGuard& guard, std::function<void(const std::string&)> show,
                     std::function<void()> onGranted);

    /// Players of the current room still active in it (a player who quit keeps his seat for a
    /// while as inactive); 0 outside a room.
    static int ActivePlayersInRoom();
};

}  // namespace Korvane::UI
