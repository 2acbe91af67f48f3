#pragma once
// The networked objects of one room client as GameObjects: instantiates templates by name over
// the room (every client builds the replica; a client that joins or returns late builds what the
// room's snapshot holds), destroys them when the room says so, routes remote calls to their
// views and runs the state stream on the serialisation tick (owners write, replicas read).
// Objects are built at the root of the active scene; a build that arrives while a scene load is
// pending waits for the new scene, so a scene switch never takes fresh replicas with it.
// The local player's objects survive a dropped connection; after a rejoin the room's snapshot
// decides which remain.
#include "platform/engine/Event.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/rooms/NetworkObject.h"
#include "platform/rooms/RoomValue.h"
#include "platform/rooms/RpcCall.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class NetworkView;
class RoomClient;

class NetworkObjects {
public:
    /// Makes an object of the template `prefab` (at the root of the active scene); null when it
    /// cannot. The default reads "prefabs/<prefab>.json" (or the path itself when it names a
    /// .json file) from the default template library.
    using TemplateSource = std::function<GameObject*(const std::string& prefab)>;

    explicit NetworkObjects(RoomClient& client);
    ~NetworkObjects();
    NetworkObjects(const NetworkObjects&) = delete;
    NetworkObjects& operator=(const NetworkObjects&) = delete;

    /// The manager of `client`, made on first use and dropped with the client.
    static NetworkObjects& Of(RoomClient& client);
    /// The manager of RoomClient::Current(); null without a current client.
    static NetworkObjects* Current();

    RoomClient& Client() const { return client; }
    void SetTemplateSource(TemplateSource source) { templates = std::move(source); }

    /// A networked object owned by the local player, built here and on every other client; null
    /// when not in a room or the template has no NetworkView on its root.
    GameObject* Instantiate(const std::string& prefab, Vector3 position, Quaternion rotation,
                            RoomValue data = nullptr);
    /// A room object (owned by nobody, controlled by the master); master only.
    GameObject* InstantiateRoomObject(const std::string& prefab, Vector3 position,
                                      Quaternion rotation, RoomValue data = nullptr);
    /// Destroys the object here and everywhere; owner (or master) only.
    bool Destroy(NetworkView& view);
    bool Destroy(GameObject& object);

    NetworkView* Find(int viewId) const;
    std::vector<NetworkView*> Views() const;
    /// The local actor number of the room (kept while the connection is down, for IsMine).
    int LocalActor() const { return localActor; }

    /// The object's view is ready (own or replica), after its OnCreate.
    Event<NetworkView&> viewCreated;
    /// About to destroy a view because the room said so (view id, by actor; 0: the room).
    Event<NetworkView&, int> viewDestroying;

    /// Template name and pose of an instantiation, as the room carries them.
    struct Spawn {
        Vector3 position;
        Quaternion rotation;
        RoomValue data;
    };
    static RoomValue PackSpawn(const Spawn& spawn);
    static std::optional<Spawn> UnpackSpawn(const RoomValue& value);

private:
    friend class NetworkView;
    void Adopt(NetworkView& view);
    void Forget(NetworkView& view);
    GameObject* Build(const NetworkObject& object);
    void OnInstantiated(const NetworkObject& object);
    void OnDestroyed(int viewId, int by);
    void OnOwnerChanged(int viewId, int owner);
    void OnRpc(const RpcCall& call);
    void OnState(int viewId, std::span<const uint8_t> bytes);
    void OnTick();
    void OnJoined();
    void OnLeft();
    void OnSceneLoaded();
    void BuildMissing();
    GameObject* MakeFromTemplate(const std::string& prefab) const;

    RoomClient& client;
    TemplateSource templates;
    std::map<int, NetworkView*> views;
    std::vector<NetworkObject> waitingForScene;
    std::vector<RpcCall> waitingRpcs;
    int localActor = 0;
    std::string roomName;  ///< the room the views belong to
    std::vector<uint8_t> frame;
    std::vector<std::function<void()>> unsubscribe;
};

}  // namespace platform
