#pragma once
// What the vehicles of one engine share: the active player vehicle (the car the player
// drives, which the HUD and the player camera follow), the player cameras, and whether the
// dashboard is shown. Each engine has its own, so two game instances in one process never
// see each other's car. Entries clear themselves when their component goes.

namespace platform {

class BikeFollowCamera;
class CarController;
class Engine;
class VehicleFollowCamera;

class PlayerVehicles {
public:
    static CarController* ActivePlayerVehicle(const Engine& engine);
    /// Makes `car` the active player vehicle of its engine (null: none).
    static void RegisterPlayerVehicle(Engine& engine, CarController* car);

    /// The player camera of cars: the last VehicleFollowCamera enabled, if still enabled.
    static VehicleFollowCamera* PlayerCamera(const Engine& engine);
    /// The follow camera of bikes, likewise.
    static BikeFollowCamera* BikeCamera(const Engine& engine);

    static bool DashboardShown(const Engine& engine);
    static void SetDashboard(Engine& engine, bool shown);

    // Bookkeeping of the components themselves.
    static void SetPlayerCamera(const Engine& engine, VehicleFollowCamera* camera);
    static void SetBikeCamera(const Engine& engine, BikeFollowCamera* camera);
    /// Drops every reference to a car that is going away.
    static void Forget(const Engine& engine, const CarController* car);
    static void Forget(const Engine& engine, const VehicleFollowCamera* camera);
    static void Forget(const Engine& engine, const BikeFollowCamera* camera);
};

}  // namespace platform
