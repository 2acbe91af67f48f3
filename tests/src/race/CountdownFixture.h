#pragma once
// Two room clients on one in-process service in simulated time, each with its own clock offset,
// in one room; each has the race's countdown timers on an object of its own, counting with that
// client. The race controller's readiness is a switch the test holds.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Text.h"
#include "race/GameCountdownTimer.h"
#include "race/RaceCountdownTimer.h"
#include "race/RaceReadiness.h"
#include "src/core/FreshStores.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvane::Tests {

class SwitchReadiness : public RaceReadiness {
public:
    bool joined = true;
    bool settled = true;
    bool IsJoinAllPlayers() const override { return joined; }
    bool IsMasterClientSettled() const override { return settled; }
};

/// What a text showed, each change once, with the simulated time it first showed.
struct Shown {
    std::string text;
    double at = 0;
    bool operator==(const Shown& o) const { return text == o.text; }
};

class CountdownFixture : public FreshStores {
protected:
    static constexpr double WAIT = 30;

    struct Seat {
        std::unique_ptr<platform::RoomClient> client;
        platform::GameObject* object = nullptr;
        RaceCountdownTimer* pre = nullptr;
        GameCountdownTimer* race = nullptr;
        platform::Text* preText = nullptr;
        platform::Text* raceText = nullptr;
        std::vector<Shown> preShown, raceShown;
    };

    void SetUp() override {
        FreshStores::SetUp();
        RaceReadiness::Install(&readiness);
        RaceCountdownTimer::OnRaceCountdownTimerEnds.Clear();
        GameCountdownTimer::OnGameRaceCountdownTimerEnds.Clear();
    }
    void TearDown() override {
        for (Seat& s : seats)
            if (s.object) platform::GameObject::Destroy(s.object);
        Frame();
        seats.clear();
        service.reset();
        RaceReadiness::Remove(&readiness);
        RaceCountdownTimer::OnRaceCountdownTimerStarted.Clear();
        RaceCountdownTimer::OnRaceCountdownTimerEnds.Clear();
        GameCountdownTimer::OnGameRaceCountdownTimerEnds.Clear();
        FreshStores::TearDown();
    }

    /// A room of two seats whose clocks read `offsets` ms off; "rm" is the race type.
    void StartRoom(std::vector<double> offsets, uint32_t serverClockAtStart = 1000000,
                   uint8_t raceType = 0) {
        clockAtStart = serverClockAtStart;
        seats.resize(offsets.size());
        for (size_t i = 0; i < offsets.size(); ++i) {
            seats[i].client =
                std::make_unique<platform::RoomClient>(sim.engine(), MakeBackend(offsets[i]));
            seats[i].client->appVersion = version;
            ASSERT_TRUE(seats[i].client->Connect());
            ASSERT_TRUE(Until([&] { return seats[i].client->IsConnectedAndReady(); }));
        }
        platform::RoomOptions options;
        options.maxPlayers = 2;
        options.playerTtl = 10000;
        options.customProperties = {{"rm", raceType}, {"ra", 50.0f}};
        ASSERT_TRUE(Host()->CreateRoom(std::nullopt, options));
        ASSERT_TRUE(Until([&] { return Host()->InRoom(); }));
        for (size_t i = 1; i < seats.size(); ++i) {
            ASSERT_TRUE(seats[i].client->JoinRoom(Host()->CurrentRoom()->name));
            ASSERT_TRUE(Until([&] { return seats[i].client->InRoom(); }));
        }
        ASSERT_TRUE(Until([&] {
            return Host()->CurrentRoom()->PlayerCount() == static_cast<int>(seats.size());
        }));
        // A clock estimate from a full burst of samples on every client.
        Pump(1);
    }

    /// The transport of a client whose clock reads `offsetMs` off: the in-process service here.
    virtual std::unique_ptr<platform::rooms::RoomBackend> MakeBackend(double offsetMs) {
        if (!service)
            service = std::make_unique<platform::LoopbackService>(
                sim.engine(), platform::LoopbackService::Options{clockAtStart});
        auto backend = std::make_unique<platform::LoopbackBackend>(*service);
        backend->clockOffsetMs = offsetMs;
        return backend;
    }
    /// One frame of the engine: simulated time here.
    virtual void Frame() { sim.Step(); }

    platform::RoomClient* Host() { return seats[0].client.get(); }

    /// The race scene's timers of `seat`, started now.
    void AddTimers(Seat& seat, float waitDuration = 10) {
        platform::Engine::ConstructionScope scope(sim.engine());
        seat.object = platform::GameObject::Create("Timers");
        seat.preText = platform::GameObject::Create("Countdown", &seat.object->transform())
                           ->AddComponent<platform::Text>();
        seat.raceText = platform::GameObject::Create("RaceTime", &seat.object->transform())
                            ->AddComponent<platform::Text>();
        seat.pre = seat.object->AddComponent<RaceCountdownTimer>();
        seat.pre->TimerText = seat.preText;
        seat.pre->WaitDuration = waitDuration;
        seat.pre->UseClient(seat.client.get());
        seat.race = seat.object->AddComponent<GameCountdownTimer>();
        seat.race->TimerText = seat.raceText;
        seat.race->UseClient(seat.client.get());
    }

    /// Records every change of every seat's texts, once per frame.
    bool Until(const std::function<bool()>& done, double seconds = WAIT) {
        const double end = sim.engine().time.unscaledTime + seconds;
        while (true) {
            Record();
            if (done()) return true;
            if (sim.engine().time.unscaledTime >= end) return false;
            Frame();
        }
    }
    /// `seconds` of the engine's time, recording.
    void Pump(double seconds) {
        Until([] { return false; }, seconds);
    }
    void Record() {
        const double now = sim.engine().time.time;
        for (Seat& s : seats) {
            // What the text holds while shown; a value shown and hidden in one frame counts.
            const auto note = [&](platform::Text* t, std::vector<Shown>& list) {
                if (!t || t->text.empty()) return;
                if (list.empty() || list.back().text != t->text) list.push_back({t->text, now});
            };
            note(s.preText, s.preShown);
            note(s.raceText, s.raceShown);
        }
    }

    static std::vector<std::string> Texts(const std::vector<Shown>& shown) {
        std::vector<std::string> out;
        for (const Shown& s : shown)
            out.push_back(s.text);
        return out;
    }
    static std::vector<std::string> Countdown(int from) {
        std::vector<std::string> out;
        for (int i = from; i >= 1; --i)
            out.push_back("Race Starting in " + std::to_string(i));
        out.push_back("Let's Go!");
        return out;
    }

    platform::Simulation sim;
    std::unique_ptr<platform::LoopbackService> service;
    uint32_t clockAtStart = 1000000;
    std::string version = "1.0";
    std::vector<Seat> seats;
    SwitchReadiness readiness;
};

}  // namespace Korvane::Tests
