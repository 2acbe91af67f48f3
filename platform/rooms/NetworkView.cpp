/*
 * Ties one room object id to the components of its GameObject. Outgoing calls go to the RoomClient
 * with the view id attached; incoming ones are matched by method name against the registered
 * routes and run while the receiver still lives. For the state stream the owner joins its
 * observers' frames into one byte string and a replica splits it again, so both sides need the
 * same observers in the same order. Everything depends on the manager pointer, which is null until
 * a manager takes the view and is cleared on destruction.
 */
#include "platform/rooms/NetworkView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkStateObserver.h"
#include "platform/rooms/RoomClient.h"

#include <algorithm>

namespace platform {

RoomClient* NetworkView::Client() const {
    return objects ? &objects->Client() : nullptr;
}

int NetworkView::OwnerActorNumber() const {
    return owner;
}

bool NetworkView::IsMine() const {
    // Without a manager or a positive id the view belongs to nobody, so the ownership tests below
    // never run on an unbound view.
    if (!objects || viewId <= 0) return false;
    if (owner == 0) return objects->Client().IsMasterClient();
    return owner == objects->LocalActor();
}

const RoomPlayer* NetworkView::Owner() const {
    if (!objects || owner == 0) return nullptr;
    const Room* room = objects->Client().LastRoom();
    return room ? room->Player(owner) : nullptr;
}

std::string NetworkView::OwnerNickname() const {
    const RoomPlayer* p = Owner();
    return p ? p->nickname : std::string();
}

bool NetworkView::IsOwnerActive() const {
    if (!objects || !objects->Client().InRoom()) return false;
    if (owner == 0) return objects->Client().MasterClientId() != 0;
    const RoomPlayer* p = Owner();
    return p && !p->isInactive;
}

void NetworkView::RegisterRpc(Component& receiver, std::string method, RpcHandler handler) {
    // Routes are keyed by method name alone, so two components of one object cannot both handle
    // the same name: the later one takes it over.
    auto it = std::find_if(routes.begin(), routes.end(),
                           [&](const Route& r) { return r.method == method; });
    if (it != routes.end()) {
        it->receiver = &receiver;
        it->handler = std::move(handler);
        return;
    }
    routes.push_back({std::move(method), &receiver, std::move(handler)});
}

bool NetworkView::Rpc(const std::string& method, RpcTarget target, RoomValue args, bool buffered) {
    RoomClient* client = Client();
    // RpcTarget::Player is refused because this call has no actor number to pass on; RpcToPlayer
    // is the way to reach one player.
    if (!client || viewId <= 0 || target == RpcTarget::Player) return false;
    return client->Rpc(viewId, method, std::move(args), target, 0, buffered);
}

bool NetworkView::RpcToPlayer(int actorNumber, const std::string& method, RoomValue args) {
    RoomClient* client = Client();
    if (!client || viewId <= 0) return false;
    return client->Rpc(viewId, method, std::move(args), RpcTarget::Player, actorNumber);
}

// A receiver that is gone no longer takes calls; it is only compared, never read, once freed.
void NetworkView::Deliver(const RpcCall& call) {
    const std::string* method = std::get_if<std::string>(&call.method);
    if (!method) {
        Log::Error("view {}: call by number {} has no handler", viewId,
                   std::get<int32_t>(call.method));
        return;
    }
    auto it = std::find_if(routes.begin(), routes.end(),
                           [&](const Route& r) { return r.method == *method; });
    if (it == routes.end()) {
        Log::Error("view {}: no handler for call \"{}\"", viewId, *method);
        return;
    }
    const auto& comps = gameObject().components();
    const bool alive = std::any_of(comps.begin(), comps.end(), [&](const auto& c) {
        return c.get() == it->receiver && !c->IsDestroyed();
    });
    if (!alive) return;
    // Registering from inside the handler can overwrite this route or reallocate the vector,
    // destroying the function while it runs; the copy outlives both.
    const RpcHandler handler = it->handler;  // the handler may register again
    handler(call);
}

std::vector<NetworkStateObserver*> NetworkView::Observers() const {
    return gameObject().GetComponents<NetworkStateObserver>();
}

// A disabled observer sends nothing, but keeps its place in the frame.
bool NetworkView::CollectState(std::vector<uint8_t>& out) {
    const std::vector<NetworkStateObserver*> observers = Observers();
    const auto live = [](NetworkStateObserver* o) {
        const auto* c = dynamic_cast<const Component*>(o);
        return c && c->IsActiveAndEnabled();
    };
    // A single observer writes straight into the frame with no length byte, so the 255-byte limit
    // below does not apply to it. ApplyState makes the same choice by observer count.
    if (observers.size() == 1) return live(observers[0]) && observers[0]->WriteState(out);
    bool any = false;
    std::vector<uint8_t> part;
    for (NetworkStateObserver* o : observers) {
        part.clear();
        if (!live(o) || !o->WriteState(part)) part.clear();
        // The length has to fit in one byte. Earlier parts may already be in `out` by now, so its
        // content counts only when the result is true.
        if (part.size() > 255) {
            Log::Error("view {}: a state part of {} bytes does not fit", viewId, part.size());
            return false;
        }
        // Even an empty part gets its length byte: three bytes from the first observer and none
        // from a disabled second give 3, a, b, c, 0.
        out.push_back(static_cast<uint8_t>(part.size()));
        out.insert(out.end(), part.begin(), part.end());
        any = any || !part.empty();
    }
    return any;
}

void NetworkView::ApplyState(std::span<const uint8_t> bytes, double now) {
    lastStateAt = now;
    const std::vector<NetworkStateObserver*> observers = Observers();
    if (observers.size() == 1) return observers[0]->ReadState(bytes);
    size_t at = 0;
    for (NetworkStateObserver* o : observers) {
        if (at >= bytes.size()) return;
        const size_t length = bytes[at++];
        // `at` is already past the length byte and at most the size, so the subtraction cannot
        // wrap. A part that claims more than remains ends the reading, and observers already
        // served keep what they read.
        if (length > bytes.size() - at) return;
        // Zero length means this observer sent nothing; it is skipped and the next length byte
        // follows directly.
        if (length > 0) o->ReadState(bytes.subspan(at, length));
        at += length;
    }
}

void NetworkView::OnCreate() {
    // A view that already has its manager is left alone. One with a positive id and no manager
    // hands itself to the current one, and an id of 0 stays unbound.
    if (objects || viewId <= 0) return;
    if (NetworkObjects* current = NetworkObjects::Current()) current->Adopt(*this);
}

void NetworkView::OnDestroy() {
    // The manager is told while the pointer is still set; afterwards Client() gives null and Rpc
    // returns false.
    if (objects) objects->Forget(*this);
    objects = nullptr;
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::NetworkView, NetworkView,
                         f.Field("viewId", &platform::NetworkView::viewId));
