#pragma once
// Test helpers for networked objects: a component that records the calls and state its object
// receives, and a template source that builds "Probe" objects in code.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkStateObserver.h"
#include "platform/rooms/NetworkView.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::test {

class NetworkProbe : public Component, public NetworkStateObserver {
public:
    struct Call {
        std::string method;
        int sender = 0;
        RoomValue args;
    };
    static constexpr const char* METHODS[] = {"Ping", "Pong"};

    int viewIdAtCreate = -1;
    bool mineAtCreate = false;
    std::vector<Call> calls;
    int32_t counter = 0;  ///< the owner's value, sent at each tick
    std::vector<int32_t> received;
    int writes = 0;

    void OnCreate() override {
        NetworkView* view = GetComponent<NetworkView>();
        viewIdAtCreate = view->ViewId();
        mineAtCreate = view->IsMine();
        for (const char* method : METHODS)
            view->RegisterRpc(*this, method, [this, method](const RpcCall& call) {
                calls.push_back({method, call.sender, call.args});
            });
    }
    bool WriteState(std::vector<uint8_t>& out) override {
        ++writes;
        ++counter;
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(counter) >> shift));
        return true;
    }
    void ReadState(std::span<const uint8_t> bytes) override {
        if (bytes.size() != 4) return;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | bytes[static_cast<size_t>(i)];
        received.push_back(static_cast<int32_t>(v));
    }
};

/// Builds "Probe" (a NetworkView and a NetworkProbe); any other name fails.
inline NetworkObjects::TemplateSource ProbeTemplates() {
    return [](const std::string& prefab) -> GameObject* {
        if (prefab != "Probe") return nullptr;
        GameObject* o = GameObject::Create("Probe");
        o->AddComponent<NetworkView>();
        o->AddComponent<NetworkProbe>();
        return o;
    };
}

inline NetworkProbe* ProbeOf(NetworkObjects& objects, int viewId) {
    NetworkView* view = objects.Find(viewId);
    return view ? view->GetComponent<NetworkProbe>() : nullptr;
}

}  // namespace platform::test
