// Bytes per second of one vehicle's state stream at the serialisation rate (10 Hz) on the
// WebSocket, against the real room service: two C++ clients in one room, the owner's car (or,
// for comparison, bike) moving, the opponent's replica following it. The bytes are the frames
// both clients' WebSockets carried in the window (headers, masks and payloads, as RFC 6455 puts
// them on the wire), less what the same room carries idle over an equal window; the clock resync
// and the players-online queries are held off during both windows.
#include "network/BikeNetworkState.h"
#include "network/CarNetworkSync.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkStateObserver.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"
#include "tests/platform/rooms/RoomServiceProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

double streamSeconds = 10;  ///< each of the idle and the streaming windows

/// The bike's record on a view, for the comparison (the bike's own component is the race's).
class BikeStream : public Component, public NetworkStateObserver {
public:
    bool WriteState(std::vector<uint8_t>& out) override {
        Korvane::BikeNetworkState s;
        s.position = transform().position();
        s.rotation = transform().rotation();
        s.velocity = {0, 0, 40};
        s.accelFwd = 1;
        const auto bytes = s.Encode();
        out.insert(out.end(), bytes.begin(), bytes.end());
        return true;
    }
    void ReadState(std::span<const uint8_t> bytes) override {
        if (Korvane::BikeNetworkState::Decode(bytes)) ++frames;
    }
    int frames = 0;
};

GameObject* MakeVehicle(const std::string& prefab) {
    GameObject* o = GameObject::Create(prefab);
    o->AddComponent<NetworkView>();
    if (prefab == "Car")
        o->AddComponent<Korvane::CarNetworkSync>();
    else
        o->AddComponent<BikeStream>();
    return o;
}

struct Figures {
    double upBytesPerSecond = 0;    ///< sent on the owner's WebSocket
    double downBytesPerSecond = 0;  ///< received on the opponent's
    double idleUp = 0, idleDown = 0;
    double framesPerSecond = 0;  ///< state frames the opponent received
};

class StreamRoom {
public:
    explicit StreamRoom(uint16_t port) {
        ColyseusBackend::Settings settings;
        settings.port = port;
        for (int i = 0; i < 2; ++i) {
            auto backend = std::make_unique<ColyseusBackend>(settings);
            backends[i] = backend.get();
            clients[i] = std::make_unique<RoomClient>(engine, std::move(backend));
            clients[i]->appVersion = "bench-stream";
            clients[i]->joinTicket = test::RoomServiceProcess::Ticket();  // the service asks one
            // After the first clock estimate and count, nothing else periodic while measuring.
            clients[i]->timeSyncInterval = 1e9;
            clients[i]->onlineRefreshInterval = 1e9;
            NetworkObjects::Of(*clients[i]).SetTemplateSource(MakeVehicle);
            clients[i]->Connect();
        }
        Pump(
            [&] { return clients[0]->IsConnectedAndReady() && clients[1]->IsConnectedAndReady(); });
        RoomOptions options;
        options.maxPlayers = 2;
        clients[0]->CreateRoom(std::nullopt, options);
        Pump([&] { return clients[0]->InRoom(); });
        if (!clients[0]->CurrentRoom()) return;  // ready stays false: no figures
        clients[1]->JoinRoom(clients[0]->CurrentRoom()->name);
        ready = Pump([&] { return clients[1]->InRoom() && clients[0]->HasServerTime(); });
        Pump([] { return false; }, 2);
    }

    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        const auto start = Clock::now();
        auto last = start;
        while (!done()) {
            const auto now = Clock::now();
            if (now - start > std::chrono::duration<double>(seconds)) return false;
            engine.Tick(std::chrono::duration<double>(now - last).count());
            last = now;
            if (mover) mover();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /// Bytes per second the owner sent and the opponent received over `seconds` of real time.
    std::pair<double, double> Window(double seconds) {
        const uint64_t up = backends[0]->Traffic().bytesSent;
        const uint64_t down = backends[1]->Traffic().bytesReceived;
        const auto start = Clock::now();
        Pump([] { return false; }, seconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        return {static_cast<double>(backends[0]->Traffic().bytesSent - up) / wall,
                static_cast<double>(backends[1]->Traffic().bytesReceived - down) / wall};
    }

    std::optional<Figures> Measure(const std::string& prefab) {
        Figures f;
        std::tie(f.idleUp, f.idleDown) = Window(streamSeconds);
        GameObject* own = NetworkObjects::Of(*clients[0]).Instantiate(prefab, {0, 0.5f, 0}, {});
        if (!own) return std::nullopt;
        const int id = own->GetComponent<NetworkView>()->ViewId();
        int frames = 0;
        const SubscriptionId counting = clients[1]->stateReceived.Subscribe(
            [&](int view, std::span<const uint8_t>) { frames += view == id ? 1 : 0; });
        // A car weaving down the road at about 50 units/s.
        const auto started = Clock::now();
        mover = [&, own] {
            const double t = std::chrono::duration<double>(Clock::now() - started).count();
            own->transform().SetPosition(
                {static_cast<float>(3 * std::sin(t)), 0.5f, static_cast<float>(50 * t)});
            own->transform().SetRotation(
                Quaternion::Euler(0, static_cast<float>(10 * std::cos(t)), 0));
        };
        if (!Pump([&] { return frames > 0; })) return std::nullopt;
        const int before = frames;
        const auto start = Clock::now();
        auto [up, down] = Window(streamSeconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        f.framesPerSecond = (frames - before) / wall;
        f.upBytesPerSecond = up - f.idleUp;
        f.downBytesPerSecond = down - f.idleDown;
        mover = nullptr;
        clients[1]->stateReceived.Unsubscribe(counting);
        NetworkObjects::Of(*clients[0]).Destroy(*own);
        Pump([] { return false; }, 0.5);
        return f;
    }

    Engine engine;
    ColyseusBackend* backends[2] = {};
    std::unique_ptr<RoomClient> clients[2];
    std::function<void()> mover;
    bool ready = false;
};

std::unique_ptr<test::RoomServiceProcess> service;
std::unique_ptr<StreamRoom> room;
std::optional<Figures> car, bike;

void Run(benchmark::State& state, const char* prefab, std::optional<Figures>& out) {
    if (!room || !room->ready) return state.SkipWithError("no room");
    for (auto _ : state) {
        out = room->Measure(prefab);
        if (!out) return state.SkipWithError("the stream did not reach the opponent");
        state.SetIterationTime(streamSeconds);
        state.counters["up_B_per_s"] = out->upBytesPerSecond;
        state.counters["down_B_per_s"] = out->downBytesPerSecond;
        state.counters["frames_per_s"] = out->framesPerSecond;
    }
}

void BM_CarStateStream(benchmark::State& state) {
    Run(state, "Car", car);
}
BENCHMARK(BM_CarStateStream)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_BikeStateStream(benchmark::State& state) {
    Run(state, "Bike", bike);
}
BENCHMARK(BM_BikeStateStream)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void Print(const char* what, size_t record, const std::optional<Figures>& f) {
    if (!f) return std::printf("%s state stream: no figures\n", what), void();
    std::printf(
        "%s state stream (%zu-byte record): %.0f B/s = %.3f KB/s sent on the owner's WebSocket, "
        "%.0f B/s received on the opponent's, %.2f frames/s (idle room: %.1f and %.1f B/s, "
        "taken off; the WebSocket pings every 3 s are not counted)\n",
        what, record, f->upBytesPerSecond, f->upBytesPerSecond / 1000, f->downBytesPerSecond,
        f->framesPerSecond, f->idleUp, f->idleDown);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            streamSeconds = std::max(2.0, std::atof(argv[i] + 10));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Log::SetNormalEnabled(false);
    service = test::RoomServiceProcess::Start();
    if (!service) {
        std::printf("bench_state_stream: skipped, the room service did not start\n");
        return 0;
    }
    room = std::make_unique<StreamRoom>(service->Port());
    benchmark::RunSpecifiedBenchmarks();
    room.reset();
    service->Stop();
    Print("car", Korvane::CarNetworkState::ENCODED_SIZE, car);
    Print("bike", Korvane::BikeNetworkState::ENCODED_SIZE, bike);
    benchmark::Shutdown();
    return 0;
}
