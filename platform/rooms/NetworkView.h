#pragma once
// Binds a room object id (view id) to its GameObject: who owns it, remote calls by method name
// to the object's components, and its state stream. Put it on the root of a template that is
// instantiated through NetworkObjects; the view id is set before any OnCreate of the object runs.
// A view placed in a scene file with a view id of 1 to 999 is a room object of that scene,
// controlled by the master client.
#include "platform/engine/Component.h"
#include "platform/rooms/RoomPlayer.h"
#include "platform/rooms/RoomValue.h"
#include "platform/rooms/RpcCall.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class NetworkObjects;
class NetworkStateObserver;
class RoomClient;

class NetworkView : public Component {
public:
    using RpcHandler = std::function<void(const RpcCall& call)>;

    /// Scene views: the room object id (1 to 999). Instantiated views: set by NetworkObjects.
    int viewId = 0;

    int ViewId() const { return viewId; }
    /// Owned by the local player, or a room object while the local player is the master.
    bool IsMine() const;
    bool IsRoomObject() const { return viewId > 0 && OwnerActorNumber() == 0; }
    /// 0 for a room object.
    int OwnerActorNumber() const;
    /// The owner as the room lists it (inactive included); null for room objects or when gone.
    const RoomPlayer* Owner() const;
    std::string OwnerNickname() const;
    /// The owner is in the room and connected (room objects: there is a master client).
    bool IsOwnerActive() const;
    const std::string& PrefabName() const { return prefab; }
    /// What the creator passed to NetworkObjects::Instantiate.
    const RoomValue& InstantiationData() const { return data; }
    /// The manager that built or adopted this view; null before it is known.
    NetworkObjects* Objects() const { return objects; }
    RoomClient* Client() const;

    /// Routes calls of `method` on this object to `handler` while `receiver` (a component of
    /// this object) exists. A second registration of the same method replaces the first.
    void RegisterRpc(Component& receiver, std::string method, RpcHandler handler);
    /// Sends a call on this object. AllLocalFirst runs it here at once and on the others through
    /// the room; All runs it everywhere through the room. False when it cannot be sent.
    bool Rpc(const std::string& method, RpcTarget target, RoomValue args = nullptr,
             bool buffered = false);
    /// To one player.
    bool RpcToPlayer(int actorNumber, const std::string& method, RoomValue args = nullptr);

    /// The owner's last state frame reached this replica at this unscaled time (s); -1 before.
    double LastStateReceivedAt() const { return lastStateAt; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class NetworkObjects;
    void Deliver(const RpcCall& call);
    /// Owner side of a tick: every observer's frame, one length byte before each when several.
    bool CollectState(std::vector<uint8_t>& out);
    void ApplyState(std::span<const uint8_t> bytes, double now);
    std::vector<NetworkStateObserver*> Observers() const;

    struct Route {
        std::string method;
        Component* receiver = nullptr;
        RpcHandler handler;
    };
    NetworkObjects* objects = nullptr;
    int owner = 0;
    std::string prefab;
    RoomValue data;
    std::vector<Route> routes;
    double lastStateAt = -1;
};

}  // namespace platform
