/*
 * Asks the server for the next race and reports back through two callbacks: onGranted on success,
 * show for messages. The screens use the active player count beforehand to tell whether an
 * opponent is left to ask.
 */
#include "race/RematchRequest.h"

#include "api/records/ReplyEnvelope.h"
#include "api/records/RequestForRace.h"
#include "network/RaceRoomJoin.h"
#include "platform/rooms/Room.h"
#include "platform/rooms/RoomClient.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

bool RematchRequest::Send(const ReplyGuard& guard, std::function<void(const std::string&)> show,
                          std::function<void()> onGranted) {
    // show is copied here because the reply handler below keeps a copy of its own.
    ServerRequest::Messages messages{show, SOMETHING_WENT_WRONG};
    return ServerRequest::Send<RequestForRace>(
        guard, std::move(messages),
        [](APIManager& api, APIManager::Callback onReply, APIManager::Callback onFailed) {
            api.RequestForRace(std::move(onReply), std::move(onFailed));
        },
        [show, onGranted = std::move(onGranted)](const RequestForRace& reply) {
            if (reply.Status == ReplyStatus::SUCCESS) {
                // The new race's data is handed over before onGranted runs, so the caller's next
                // step already finds it in place.
                if (reply.Data) RaceRoomJoin::StartNextRace(*reply.Data);
                if (onGranted) onGranted();
            } else if (show) {
                show(reply.Message);
            }
        });
}

int RematchRequest::ActivePlayersInRoom() {
    const platform::RoomClient* client = platform::RoomClient::Current();
    // Callers test for 1 or fewer, so the 0 returned here counts as having no opponent.
    if (!client || !client->InRoom() || !client->CurrentRoom()) return 0;
    return client->CurrentRoom()->ActivePlayerCount();
}

}  // namespace Korvane::UI
