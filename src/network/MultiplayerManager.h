#pragma once
// The client's link to the multiplayer service for the whole run: connects at start, keeps the
// names of the joinable rooms the lobby reports, and performs the room operations matchmaking
// uses (random join by the race's properties, create, join by name). Hands the master-client
// role to the opponent when the application goes to the background. Works on the program's
// room client (platform::RoomClient::Current()) and hears it only while enabled.
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/rooms/RoomClient.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvane {

class MultiplayerManager : public platform::Component {
public:
    static inline MultiplayerManager* Instance = nullptr;

    static constexpr int MAX_PLAYERS = 2;
    static constexpr int PLAYER_TTL = 120000;  ///< ms a dropped player keeps his seat
    static constexpr int EMPTY_ROOM_TTL = 0;   ///< ms; the room closes with its last active player

    std::string gameVersion = "1.0";
    /// Rooms the lobby reports as open and visible, each once.
    std::vector<std::string> currentRoomList;
    /// The last random join's room properties (empty: none yet), for the create on failure.
    std::optional<platform::RoomProperties> customRoomProperties;
    std::vector<std::string> customLobbyProperties;

    bool IsConnected() const;
    void ConnectToServer();
    /// False when not connected; otherwise whether the request was sent. Equal searches at
    /// the same moment end in one room: the service joins or creates under one lock.
    bool JoinRandomRoom(const platform::RoomProperties& roomProperties,
                        const std::vector<std::string>& lobbyProperties);
    bool CreateRoom(const platform::RoomProperties& roomProperties,
                    const std::vector<std::string>& lobbyProperties);
    bool JoinRoomWithName(const std::string& roomName);
    bool IsRoomExists(const std::string& roomName) const;
    /// The join ticket of the last race request (RequestForRaceData::JoinTicket): the room
    /// service seats a player only with it, on create, join and rejoin.
    static void UseJoinTicket(const std::string& ticket);

    /// The name a room this client creates gets: the server's code of the race, so the
    /// server's open-race records name rooms the lobby lists; none before the server gave one.
    static std::optional<std::string> RoomName();
    /// The options every race room is created with.
    static platform::RoomOptions RaceRoomOptions(const platform::RoomProperties& roomProperties,
                                                 const std::vector<std::string>& lobbyProperties);

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static platform::RoomClient* Client() { return platform::RoomClient::Current(); }
    bool IsInstance() const { return Instance == this; }
    void Listen(platform::RoomClient& client);
    void OnRoomListUpdate(const std::vector<platform::RoomInfo>& rooms);
    void OnJoinRandomFailed(const std::string& message);
    void HandOverMasterClient();

    RoomSubscriptions room;
    platform::SubscriptionId pauseListener = 0;
    platform::SubscriptionId focusListener = 0;
    bool lobbyWanted =
        false;  ///< back on the master server: join the lobby once nothing is in flight
};

}  // namespace Korvane
