/*
 * Remembers, per engine, the player's car, the two follow cameras and whether the dashboard is
 * shown. Setters go through Update, which creates an engine's entry on demand and removes it once
 * it is back to the defaults, so getters treat a missing entry as those defaults. The engine's
 * address is used purely as a key.
 */
#include "platform/vehicles/PlayerVehicles.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct State {
    const Engine* engine = nullptr;
    CarController* car = nullptr;
    VehicleFollowCamera* camera = nullptr;
    BikeFollowCamera* bikeCamera = nullptr;
    bool dashboard = true;

    // The engine pointer is left out, since it identifies the entry and is not a setting.
    bool IsDefault() const { return !car && !camera && !bikeCamera && dashboard; }
};

std::vector<State>& States() {
    static auto* states = new std::vector<State>();  // never destroyed, as engines may outlive it
    return *states;
}

// The pointer is good only until the next Update, which may grow or shrink the vector.
const State* Find(const Engine& engine) {
    for (const State& s : States())
        if (s.engine == &engine) return &s;
    return nullptr;
}

// Changes the engine's state, keeping only engines whose state differs from the default.
template <typename Change>
void Update(const Engine& engine, Change change) {
    auto& states = States();
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const State& s) { return s.engine == &engine; });
    if (it == states.end()) {
        states.push_back({});
        states.back().engine = &engine;
        // push_back may have moved the storage, so the old iterator cannot be used.
        it = states.end() - 1;
    }
    // The change must not call Update itself, as that could invalidate the iterator used on the
    // next line.
    change(*it);
    if (it->IsDefault()) states.erase(it);
}

}  // namespace

CarController* PlayerVehicles::ActivePlayerVehicle(const Engine& engine) {
    const State* s = Find(engine);
    return s ? s->car : nullptr;
}

void PlayerVehicles::RegisterPlayerVehicle(Engine& engine, CarController* car) {
    Update(engine, [car](State& s) { s.car = car; });
}

VehicleFollowCamera* PlayerVehicles::PlayerCamera(const Engine& engine) {
    const State* s = Find(engine);
    return s ? s->camera : nullptr;
}

BikeFollowCamera* PlayerVehicles::BikeCamera(const Engine& engine) {
    const State* s = Find(engine);
    return s ? s->bikeCamera : nullptr;
}

bool PlayerVehicles::DashboardShown(const Engine& engine) {
    const State* s = Find(engine);
    // This fallback has to equal the default in State: entries with the dashboard shown and
    // nothing else set are erased.
    return s ? s->dashboard : true;
}

void PlayerVehicles::SetDashboard(Engine& engine, bool shown) {
    Update(engine, [shown](State& s) { s.dashboard = shown; });
}

void PlayerVehicles::SetPlayerCamera(const Engine& engine, VehicleFollowCamera* camera) {
    Update(engine, [camera](State& s) { s.camera = camera; });
}

void PlayerVehicles::SetBikeCamera(const Engine& engine, BikeFollowCamera* camera) {
    Update(engine, [camera](State& s) { s.bikeCamera = camera; });
}

// Clears the slot only if it still holds this car, so a late call from an old car does not
// unregister its successor.
void PlayerVehicles::Forget(const Engine& engine, const CarController* car) {
    if (Find(engine) && ActivePlayerVehicle(engine) == car)
        Update(engine, [](State& s) { s.car = nullptr; });
}

void PlayerVehicles::Forget(const Engine& engine, const VehicleFollowCamera* camera) {
    if (Find(engine) && PlayerCamera(engine) == camera)
        Update(engine, [](State& s) { s.camera = nullptr; });
}

// With cameras A and then B enabled, B holds the slot; disabling A leaves B in place, while
// disabling B empties the slot and does not bring A back.
void PlayerVehicles::Forget(const Engine& engine, const BikeFollowCamera* camera) {
    if (Find(engine) && BikeCamera(engine) == camera)
        Update(engine, [](State& s) { s.bikeCamera = nullptr; });
}

}  // namespace platform
