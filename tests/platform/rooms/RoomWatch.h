/*
 * Subscribes to a RoomClient's events when constructed and turns the callbacks into plain public
 * records: lists that only grow and two counters. A test sends a request, runs the world until a
 * record has grown, and then compares its contents. Nothing is cleared between steps, so sizes are
 * totals since construction. The client is held by reference and has to outlive the watch, whose
 * destructor calls back into its events.
 */
#pragma once
// Test helper: records what a room client raises, in order, so a test can wait for it and
// check it. Unsubscribes when destroyed, so it may go before its client.
#include "platform/rooms/RoomClient.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform {
/// Readable values in test failures.
inline void PrintTo(const RoomValue& value, std::ostream* out) {
    *out << value.ToString();
}
}  // namespace platform

namespace platform::test {

struct ReceivedEvent {
    uint8_t code;
    RoomValue payload;
    int sender;
};

// The listeners capture this, so the object must stay at one address while subscribed.
class RoomWatch {
public:
    explicit RoomWatch(RoomClient& c) : client(c) {
        // Failures to join at random, to create and to join by name share one list, so a test
        // reads the code without knowing which kind of request failed.
        Keep(c.joinRandomFailed,
             [this](int code, const std::string&) { joinFailures.push_back(code); });
        Keep(c.createRoomFailed,
             [this](int code, const std::string&) { joinFailures.push_back(code); });
        Keep(c.joinRoomFailed,
             [this](int code, const std::string&) { joinFailures.push_back(code); });
        Keep(c.joinedRoom, [this] { ++joins; });
        Keep(c.leftRoom, [this] { ++leaves; });
        Keep(c.eventReceived, [this](uint8_t code, const RoomValue& payload, int sender) {
            events.push_back({code, payload, sender});
            // Also noted in the shared sequence, which shows order across kinds of event that the
            // separate lists cannot.
            sequence.push_back("event " + std::to_string(code));
        });
        Keep(c.rpcReceived, [this](const RpcCall& call) { rpcs.push_back(call); });
        Keep(c.roomPropertiesChanged,
             [this](const RoomProperties& changes) { roomChanges.push_back(changes); });
        Keep(c.playerPropertiesChanged, [this](const RoomPlayer& p, const RoomProperties& changes) {
            // Keeps the actor number and not the player, so the entry still reads the same after
            // the player changes or leaves.
            playerChanges.emplace_back(p.actorNumber, changes);
        });
        Keep(c.masterClientSwitched, [this](int now, int before) {
            masters.emplace_back(now, before);
            sequence.push_back("master " + std::to_string(now));
        });
        Keep(c.playerEntered, [this](const RoomPlayer& p) { entered.push_back(p.actorNumber); });
        Keep(c.playerLeft, [this](const RoomPlayer& p) {
            left.push_back(p.actorNumber);
            sequence.push_back("left " + std::to_string(p.actorNumber));
        });
        Keep(c.playerInactive, [this](const RoomPlayer& p) { inactive.push_back(p.actorNumber); });
        Keep(c.playerRejoined, [this](const RoomPlayer& p) { rejoined.push_back(p.actorNumber); });
        Keep(c.objectInstantiated, [this](const NetworkObject& o) { objects.push_back(o.viewId); });
        Keep(c.objectDestroyed, [this](int viewId, int) { destroyed.push_back(viewId); });
        Keep(c.stateReceived, [this](int viewId, std::span<const uint8_t> bytes) {
            // A span does not own its bytes, so they are copied to outlast the callback.
            states.emplace_back(viewId, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        });
        Keep(c.roomListUpdated, [this](const std::vector<RoomInfo>& changed) {
            // Appends every reported change, so a room that was listed and later dropped still
            // leaves a trace.
            listUpdates.insert(listUpdates.end(), changed.begin(), changed.end());
        });
        Keep(c.requestFailed,
             [this](int code, int, const std::string&) { requestErrors.push_back(code); });
        Keep(c.disconnected, [this](DisconnectCause cause) { disconnects.push_back(cause); });
        Keep(c.sceneLoadRequested, [this](const RoomValue& scene) { scenes.push_back(scene); });
    }
    ~RoomWatch() {
        for (auto& drop : unsubscribe)
            drop();
    }
    // A copy would hold the same unsubscribe calls and run them a second time, while the listeners
    // went on writing to the original.
    RoomWatch(const RoomWatch&) = delete;
    RoomWatch& operator=(const RoomWatch&) = delete;

    RoomClient& client;
    std::vector<int> joinFailures;
    int joins = 0;
    int leaves = 0;
    std::vector<ReceivedEvent> events;
    std::vector<RpcCall> rpcs;
    std::vector<RoomProperties> roomChanges;
    std::vector<std::pair<int, RoomProperties>> playerChanges;
    std::vector<std::pair<int, int>> masters;
    std::vector<int> entered, left, inactive, rejoined, objects, destroyed, requestErrors;
    std::vector<std::pair<int, std::vector<uint8_t>>> states;
    std::vector<RoomInfo> listUpdates;
    std::vector<DisconnectCause> disconnects;
    std::vector<RoomValue> scenes;
    std::vector<std::string> sequence;  ///< masters, leaves and events in the order raised

private:
    template <typename E, typename F>
    void Keep(E& event, F listener) {
        // Pairs each subscription with its own undo, which hides the differing event types behind
        // one list. The undo keeps a reference to the event, not a copy.
        const SubscriptionId id = event.Subscribe(std::move(listener));
        unsubscribe.push_back([&event, id] { event.Unsubscribe(id); });
    }
    std::vector<std::function<void()>> unsubscribe;
};

}  // namespace platform::test
