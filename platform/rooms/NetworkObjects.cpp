/*
 * Keeps the game objects of one room client in step with the objects in its room. Client events
 * drive it: an announced object is built from its prefab and registered in `views` by view id, and
 * later owner changes, calls and state find their view there. Objects made locally are announced
 * to the room first and then pass through the same Build, which returns the existing object for a
 * known id. While a scene load is pending, new objects and calls on them wait in two lists that
 * OnSceneLoaded replays.
 */
#include "platform/rooms/NetworkObjects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

std::map<RoomClient*, std::unique_ptr<NetworkObjects>>& Managers() {
    static std::map<RoomClient*, std::unique_ptr<NetworkObjects>> managers;
    return managers;
}

// Tells views placed in the scene from instantiated ones: an id below 1000, no prefab name, and no
// room object under that id. With a null room the last test is skipped.
bool IsSceneView(const NetworkView& view, const Room* room) {
    return view.ViewId() < NetworkObject::VIEW_IDS_PER_ACTOR && view.PrefabName().empty() &&
           !(room && room->Object(view.ViewId()));
}

}  // namespace

NetworkObjects::NetworkObjects(RoomClient& c) : client(c) {
    // The stored undo keeps a reference to the event, so the events must still exist when this
    // manager is destroyed.
    const auto on = [&](auto& event, auto handler) {
        const SubscriptionId id = event.Subscribe(handler);
        unsubscribe.push_back([&event, id] { event.Unsubscribe(id); });
    };
    on(client.objectInstantiated, [this](const NetworkObject& o) { OnInstantiated(o); });
    on(client.objectDestroyed, [this](int viewId, int by) { OnDestroyed(viewId, by); });
    on(client.objectOwnerChanged, [this](int viewId, int owner) { OnOwnerChanged(viewId, owner); });
    on(client.rpcReceived, [this](const RpcCall& call) { OnRpc(call); });
    on(client.stateReceived,
       [this](int viewId, std::span<const uint8_t> bytes) { OnState(viewId, bytes); });
    on(client.serializationTick, [this] { OnTick(); });
    on(client.joinedRoom, [this] { OnJoined(); });
    on(client.leftRoom, [this] { OnLeft(); });
    on(client.ClientEngine().scenes.sceneLoaded, [this](const std::string&) { OnSceneLoaded(); });
    // Objects announced before this manager existed raised no event here, so they are fetched from
    // the room's current state.
    if (client.InRoom()) {
        OnJoined();
        BuildMissing();
    }
}

NetworkObjects::~NetworkObjects() {
    for (auto& stop : unsubscribe)
        stop();
    // The views live on in their game objects, so they must not keep a pointer to a manager that
    // is gone.
    for (auto& [id, view] : views)
        view->objects = nullptr;
}

// Creates the manager on first use. The map owns it by pointer, so the reference stays valid while
// managers of other clients are added or dropped.
NetworkObjects& NetworkObjects::Of(RoomClient& client) {
    auto& managers = Managers();
    auto it = managers.find(&client);
    if (it != managers.end()) return *it->second;
    auto made = std::make_unique<NetworkObjects>(client);
    NetworkObjects& ref = *made;
    managers.emplace(&client, std::move(made));
    // Dropped with its client; the listener goes with the event it is part of.
    client.destroying.Subscribe([&client] { Managers().erase(&client); });
    return ref;
}

NetworkObjects* NetworkObjects::Current() {
    RoomClient* client = RoomClient::Current();
    return client ? &Of(*client) : nullptr;
}

// UnpackSpawn must read the same layout. Position (1, 2, 3) without rotation becomes [[1, 2, 3, 0,
// 0, 0, 1], data].
RoomValue NetworkObjects::PackSpawn(const Spawn& s) {
    const Vector3& p = s.position;
    const Quaternion& q = s.rotation;
    return RoomValue::Array{RoomValue::Array{p.x, p.y, p.z, q.x, q.y, q.z, q.w}, s.data};
}

// Gives nothing for data of another shape or with a number that is not finite. The rotation is
// normalised because received numbers need not form a unit quaternion.
std::optional<NetworkObjects::Spawn> NetworkObjects::UnpackSpawn(const RoomValue& value) {
    const RoomValue::Array* outer = value.AsArray();
    if (!outer || outer->size() != 2) return std::nullopt;
    const RoomValue::Array* pose = (*outer)[0].AsArray();
    if (!pose || pose->size() != 7) return std::nullopt;
    float f[7];
    for (size_t i = 0; i < 7; ++i) {
        const std::optional<double> n = (*pose)[i].ToNumber();
        if (!n || !std::isfinite(*n)) return std::nullopt;
        f[i] = static_cast<float>(*n);
    }
    return Spawn{{f[0], f[1], f[2]}, Quaternion{f[3], f[4], f[5], f[6]}.Normalized(), (*outer)[1]};
}

GameObject* NetworkObjects::MakeFromTemplate(const std::string& prefab) const {
    if (templates) return templates(prefab);
    // "kart" becomes prefabs/kart.json, while "cars/kart.json" is used as it stands. The size test
    // keeps a bare ".json" from counting as a path.
    const bool isPath = prefab.size() > 5 && prefab.ends_with(".json");
    const std::string path = isPath ? prefab : "prefabs/" + prefab + ".json";
    Outcome<GameObject*> made = platform::Instantiate(path);
    if (!made) {
        Log::Error("networked object \"{}\": {}", prefab, made.Error());
        return nullptr;
    }
    return made.Value();
}

// Fields of the view are set inside the construction scope, so the object's OnCreate hooks
// already see the view id, the owner and the data.
GameObject* NetworkObjects::Build(const NetworkObject& o) {
    if (auto it = views.find(o.viewId); it != views.end()) return &it->second->gameObject();
    const std::optional<Spawn> spawn = UnpackSpawn(o.data);
    GameObject* made = nullptr;
    NetworkView* view = nullptr;
    {
        Engine::ConstructionScope scope(client.ClientEngine());
        made = MakeFromTemplate(o.prefab);
        if (!made) return nullptr;
        view = made->GetComponent<NetworkView>();
        if (!view) {
            Log::Error("networked object \"{}\" has no NetworkView on its root", o.prefab);
            GameObject::Destroy(made);
            return nullptr;
        }
        view->viewId = o.viewId;
        view->owner = o.owner;
        view->prefab = o.prefab;
        // Data that is not a packed spawn is handed over whole, and the object keeps the pose of
        // its template.
        view->data = spawn ? spawn->data : o.data;
        view->objects = this;
        if (spawn) {
            made->transform().SetPosition(spawn->position);
            made->transform().SetRotation(spawn->rotation);
        }
        // Registered before the scope ends, so an OnCreate hook can already find the view by its
        // id.
        views[o.viewId] = view;
    }
    viewCreated.Raise(*view);
    return made;
}

GameObject* NetworkObjects::Instantiate(const std::string& prefab, Vector3 position,
                                        Quaternion rotation, RoomValue data) {
    if (!client.InRoom()) return nullptr;
    RoomValue packed = PackSpawn({position, rotation, std::move(data)});
    // The room is told first because the client hands out the view id. If building then fails, the
    // object is withdrawn below so the room does not keep one that its creator lacks.
    const std::optional<int> viewId = client.Instantiate(prefab, packed);
    if (!viewId) return nullptr;
    localActor = client.LocalActorNumber();
    GameObject* made = Build(NetworkObject{*viewId, localActor, prefab, std::move(packed)});
    if (!made) client.Destroy(*viewId);
    return made;
}

GameObject* NetworkObjects::InstantiateRoomObject(const std::string& prefab, Vector3 position,
                                                  Quaternion rotation, RoomValue data) {
    if (!client.InRoom() || !client.IsMasterClient()) return nullptr;
    const Room& room = *client.CurrentRoom();
    // Takes the lowest id from 1 to 999 that is free both in the room and among the local views,
    // as scene views may hold ids the room does not list. With scene views 1 and 2 and room object
    // 3, the new id is 4.
    int viewId = 1;
    while (viewId < NetworkObject::VIEW_IDS_PER_ACTOR &&
           (room.Object(viewId) || views.count(viewId)))
        ++viewId;
    if (viewId >= NetworkObject::VIEW_IDS_PER_ACTOR) return nullptr;
    RoomValue packed = PackSpawn({position, rotation, std::move(data)});
    if (!client.InstantiateRoomObject(viewId, prefab, packed)) return nullptr;
    GameObject* made = Build(NetworkObject{viewId, 0, prefab, std::move(packed)});
    if (!made) client.Destroy(viewId);
    return made;
}

bool NetworkObjects::Destroy(NetworkView& view) {
    if (view.objects != this || !client.InRoom()) return false;
    if (!view.IsMine() && !client.IsMasterClient()) return false;
    // If the client refuses the request, the local object stays untouched. Otherwise the view is
    // forgotten before its object is destroyed, so the id no longer leads to it.
    if (!client.Destroy(view.ViewId())) return false;
    Forget(view);
    GameObject::Destroy(&view.gameObject());
    return true;
}

bool NetworkObjects::Destroy(GameObject& object) {
    NetworkView* view = object.GetComponent<NetworkView>();
    return view && Destroy(*view);
}

NetworkView* NetworkObjects::Find(int viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second;
}

// Returns a copy, so callers can forget views while looping over the result.
std::vector<NetworkView*> NetworkObjects::Views() const {
    std::vector<NetworkView*> out;
    for (const auto& [id, view] : views)
        out.push_back(view);
    return out;
}

void NetworkObjects::Adopt(NetworkView& view) {
    // The first view to claim an id keeps it; the second is not registered.
    if (views.count(view.ViewId())) {
        Log::Error("a second networked object claims view id {}", view.ViewId());
        return;
    }
    view.objects = this;
    views[view.ViewId()] = &view;
}

void NetworkObjects::Forget(NetworkView& view) {
    auto it = views.find(view.ViewId());
    // Erases the entry only if it is this very view, so a rejected duplicate cannot unregister the
    // rightful holder of the id.
    if (it != views.end() && it->second == &view) views.erase(it);
    view.objects = nullptr;
}

void NetworkObjects::OnInstantiated(const NetworkObject& o) {
    // An object that already exists here, such as one built locally or kept through a rejoin, only
    // takes over the owner.
    if (NetworkView* known = Find(o.viewId)) {
        known->owner = o.owner;
        return;
    }
    if (client.ClientEngine().scenes.LoadPending()) {
        waitingForScene.push_back(o);
        return;
    }
    Build(o);
}

void NetworkObjects::OnDestroyed(int viewId, int by) {
    // An object destroyed while it waits for the scene must not be built afterwards.
    std::erase_if(waitingForScene, [&](const NetworkObject& o) { return o.viewId == viewId; });
    NetworkView* view = Find(viewId);
    if (!view) return;
    // Raised while the view is still registered, so listeners can use it and look it up.
    viewDestroying.Raise(*view, by);
    Forget(*view);
    GameObject::Destroy(&view->gameObject());
}

void NetworkObjects::OnOwnerChanged(int viewId, int owner) {
    if (NetworkView* view = Find(viewId)) view->owner = owner;
}

void NetworkObjects::OnRpc(const RpcCall& call) {
    if (NetworkView* view = Find(call.viewId)) return view->Deliver(call);
    // A call may arrive before its object is built. It is kept only if that object is waiting for
    // the scene; otherwise it is logged and dropped.
    const bool waiting =
        std::any_of(waitingForScene.begin(), waitingForScene.end(),
                    [&](const NetworkObject& o) { return o.viewId == call.viewId; });
    if (waiting)
        waitingRpcs.push_back(call);
    else
        Log::Error("call on view {}, which this client does not have", call.viewId);
}

void NetworkObjects::OnState(int viewId, std::span<const uint8_t> bytes) {
    NetworkView* view = Find(viewId);
    // State for the client's own views is ignored, as they are the source of it. State for an
    // unknown view is dropped without a log entry.
    if (view && !view->IsMine()) view->ApplyState(bytes, client.ClientEngine().time.unscaledTime);
}

void NetworkObjects::OnTick() {
    for (NetworkView* view : Views()) {
        if (!view->IsMine() || !view->IsActiveAndEnabled()) continue;
        // One buffer serves all views, so it is emptied before each. Nothing is sent when
        // CollectState returns false.
        frame.clear();
        if (view->CollectState(frame)) client.SendState(view->ViewId(), frame);
    }
}

// Joined or back: the room's snapshot says which objects exist; the replay that follows builds
// the missing ones.
void NetworkObjects::OnJoined() {
    localActor = client.LocalActorNumber();
    const Room* room = client.CurrentRoom();
    // Must be compared before roomName is overwritten. View ids repeat between rooms, so view 2001
    // of another room is a different object even with the same prefab.
    const bool sameRoom = room->name == roomName;  // back after a drop, or another room
    roomName = room->name;
    for (NetworkView* view : Views()) {
        if (IsSceneView(*view, room)) continue;
        const NetworkObject* o = room->Object(view->ViewId());
        // Only an object of the same room and prefab survives, with its owner brought up to date;
        // other instantiated views are destroyed below.
        if (o && sameRoom && o->prefab == view->PrefabName()) {
            view->owner = o->owner;
            continue;
        }
        Forget(*view);
        GameObject::Destroy(&view->gameObject());
    }
}

void NetworkObjects::OnLeft() {
    for (NetworkView* view : Views()) {
        if (IsSceneView(*view, nullptr)) continue;
        Forget(*view);
        GameObject::Destroy(&view->gameObject());
    }
    waitingForScene.clear();
    waitingRpcs.clear();
    localActor = 0;
    // With the name cleared, the next join counts as another room, even if it is the same one.
    roomName.clear();
}

void NetworkObjects::OnSceneLoaded() {
    // The lists are moved out first because building objects and replaying calls can add to them
    // again.
    std::vector<NetworkObject> waiting = std::move(waitingForScene);
    waitingForScene.clear();
    std::vector<RpcCall> calls = std::move(waitingRpcs);
    waitingRpcs.clear();
    const Room* room = client.CurrentRoom();
    for (const NetworkObject& o : waiting)
        if (room && room->Object(o.viewId)) Build(o);
    for (const RpcCall& call : calls)
        OnRpc(call);
}

void NetworkObjects::BuildMissing() {
    const Room* room = client.CurrentRoom();
    if (!room) return;
    // Goes through OnInstantiated rather than Build, so objects still wait if a scene load is
    // pending.
    for (const auto& [id, o] : room->objects)
        if (!Find(id)) OnInstantiated(o);
}

}  // namespace platform
