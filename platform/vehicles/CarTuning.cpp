/*
 * Reads a car's settings from its template JSON through a table of keys and CarTuning members,
 * then checks the one rule the table cannot express, the number of wheels. A failure from either
 * stage goes back to the caller as the Outcome.
 */
#include "platform/vehicles/CarTuning.h"

#include "platform/vehicles/TuningFields.h"

namespace platform {

Outcome<CarTuning> FieldCodec<CarTuning>::Read(const PrefabJson& value, FieldReadContext& context) {
    // Filled once, on the first read, and reused for later cars.
    static const TuningFields<CarTuning> fields = [] {
        TuningFields<CarTuning> f;
        // Each key must match the spelling in the templates; a member without an entry here cannot
        // be set from one.
        f.Add("mass", &CarTuning::mass)
            .Add("engineForce", &CarTuning::engineForce)
            .Add("brakeForce", &CarTuning::brakeForce)
            .Add("handbrakeForce", &CarTuning::handbrakeForce)
            .Add("maxSteerAngle", &CarTuning::maxSteerAngle)
            .Add("steeringSpeed", &CarTuning::steeringSpeed)
            .Add("highSpeedSteerFactor", &CarTuning::highSpeedSteerFactor)
            .Add("suspensionStiffness", &CarTuning::suspensionStiffness)
            .Add("suspensionDamping", &CarTuning::suspensionDamping)
            .Add("suspensionCompression", &CarTuning::suspensionCompression)
            .Add("suspensionRestLength", &CarTuning::suspensionRestLength)
            .Add("maxSuspensionTravel", &CarTuning::maxSuspensionTravel)
            .Add("wheelRadius", &CarTuning::wheelRadius)
            .Add("wheelPositions", &CarTuning::wheelPositions)
            .Add("frictionSlip", &CarTuning::frictionSlip)
            .Add("rollInfluence", &CarTuning::rollInfluence)
            .Add("topSpeed", &CarTuning::topSpeed)
            .Add("reverseTopSpeed", &CarTuning::reverseTopSpeed)
            .Add("centerOfMass", &CarTuning::centerOfMass);
        return f;
    }();
    Outcome<CarTuning> tuning = fields.Read(value, context);
    // The outcome is tested first, as Value() is only meaningful on success. CarController relies
    // on exactly four positions, where the index decides which wheels steer and which drive, so
    // three or five entries fail here at load time.
    if (tuning && tuning.Value().wheelPositions.size() != 4)
        return Outcome<CarTuning>::Failure("\"wheelPositions\": a car has exactly four wheels");
    return tuning;
}

}  // namespace platform
