#pragma once
// A bike's handling numbers as the vehicle sheets carry them; the race controllers drive.
#include "platform/engine/Component.h"

namespace Games::Korvane {

class Bike : public platform::Component {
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
};

}  // namespace Games::Korvane
