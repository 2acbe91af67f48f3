/*
 * Carries a finished room join on to the next screen. Listen subscribes to the room client's two
 * outcomes; a join either goes straight to matchmaking or passes through RegisterPrivateRoom,
 * which needs a server reply first, while a failed join ends in a message. The options given to
 * Listen are read when those events arrive, so they are stored before subscribing.
 */
#include "screens/common/RoomJoinHandling.h"

#include "api/records/CreatePrivateRaceDataParser.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/RaceRoomJoin.h"
#include "platform/rooms/RoomClient.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

using UISystem::ScreenName;

void RoomJoinHandling::Listen(Options given) {
    options = std::move(given);
    platform::RoomClient* client = platform::RoomClient::Current();
    room.Attach(client);
    if (!client) return;
    room.Add(client->joinedRoom, [this] { OnJoined(); });
    room.Add(client->joinRoomFailed, [this](int, const std::string&) { OnJoinFailed(); });
}

void RoomJoinHandling::OnJoined() {
    RaceRoomJoin::WriteJoinProperties();
    // Only a private race with JoinPrivateRoom unset goes on to registration; a player joining
    // somebody else's private room takes this branch like any other race.
    if (GameEnums::raceItem != RaceItem::PrivateRace || GameConstants::JoinPrivateRoom) {
        HideLoading();
        GoToScreen(ScreenName::MatchMakingScreen, options.from);
        return;
    }
    RegisterPrivateRoom();
}

void RoomJoinHandling::OnJoinFailed() {
    HideLoading();
    std::vector<std::function<void()>> actions;
    // An empty callback is left out, since calling an empty std::function would throw.
    if (options.afterJoinFailed) actions.push_back(options.afterJoinFailed);
    ShowMessageOver(options.over ? options.over() : nullptr, options.joinFailedMessage,
                    std::move(actions));
}

void RoomJoinHandling::RegisterPrivateRoom() {
    platform::RoomClient* client = platform::RoomClient::Current();
    if (!client || !client->InRoom()) return;
    const std::string roomName = client->CurrentRoom()->name;
    UISystem::Screen* over = options.over ? options.over() : nullptr;
    // Whatever keeps the room from being registered also ends the player's stay in it.
    auto refuse = [over](const std::string& text) {
        ShowMessageOver(over, text);
        if (platform::RoomClient* rooms = platform::RoomClient::Current()) rooms->LeaveRoom(true);
    };
    // The sender may borrow roomName because Send calls it before returning; the reply handlers
    // run later, so they hold their own copies of refuse.
    const bool sent = ServerRequest::Send<CreatePrivateRaceDataParser>(
        guard, ServerRequest::Messages{refuse, SOMETHING_WENT_WRONG},
        [&roomName](APIManager& api, auto onReply, auto onFailed) {
            api.CreatePrivateRoom(roomName, std::move(onReply), std::move(onFailed));
        },
        [this, refuse](const CreatePrivateRaceDataParser& reply) {
            // A success status without data is refused too, as there would be no room code to
            // store.
            if (reply.Status != ReplyStatus::SUCCESS || !reply.Data) return refuse(reply.Message);
            GameConstants::PrivateRoomCode = reply.Data->PrivateRoomCode;
            GoToScreen(ScreenName::MatchMakingScreen, options.from);
        });
    // Send lowers the overlay only when an answer comes, so with nothing sent it has to be lowered
    // here.
    if (!sent) HideLoading();
}

}  // namespace Korvane::UI
