#pragma once
// A vehicle's handling numbers as the vehicle sheets carry them (the car and bike records are the
// same); the race controllers drive.
#include "platform/engine/Component.h"
#include "platform/prefabs/FieldTable.h"

namespace Games::Korvane {

class VehicleHandling : public platform::Component {
public:
    int vehicalID = 0;
    float moveSpeed = 0;
    float turnSpeed = 0;
    float maxTurn = 0;

    int VehicalID() const { return vehicalID; }
    float MoveSpeed() const { return moveSpeed; }
    float TurnSpeed() const { return turnSpeed; }
    float MaxTurn() const { return maxTurn; }
    void Move() {}
    void Turn() {}

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        f.Field("vehicalID", &VehicleHandling::vehicalID)
            .Field("moveSpeed", &VehicleHandling::moveSpeed)
            .Field("turnSpeed", &VehicleHandling::turnSpeed)
            .Field("maxTurn", &VehicleHandling::maxTurn);
    }
};

}  // namespace Games::Korvane
