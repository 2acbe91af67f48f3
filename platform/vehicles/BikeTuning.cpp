/*
 * Reads a bike's settings from its template JSON through a table that pairs each key with a member
 * of BikeTuning. The table does the whole conversion, and its Outcome is returned as it is, with
 * no further check on the values here.
 */
#include "platform/vehicles/BikeTuning.h"

#include "platform/vehicles/TuningFields.h"

namespace platform {

Outcome<BikeTuning> FieldCodec<BikeTuning>::Read(const PrefabJson& value,
                                                 FieldReadContext& context) {
    // Built on the first call and shared by later ones, since the pairs do not depend on the JSON
    // being read.
    static const TuningFields<BikeTuning> fields = [] {
        TuningFields<BikeTuning> f;
        // The strings are the keys used in templates, so renaming one breaks existing templates
        // even if the member keeps its name. A new member of BikeTuning needs its own entry here
        // to be settable from a template.
        f.Add("mass", &BikeTuning::mass)
            .Add("engineForce", &BikeTuning::engineForce)
            .Add("brakeForce", &BikeTuning::brakeForce)
            .Add("reverseForce", &BikeTuning::reverseForce)
            .Add("topSpeed", &BikeTuning::topSpeed)
            .Add("reverseTopSpeed", &BikeTuning::reverseTopSpeed)
            .Add("wheelBase", &BikeTuning::wheelBase)
            .Add("wheelRadius", &BikeTuning::wheelRadius)
            .Add("suspensionRestLength", &BikeTuning::suspensionRestLength)
            .Add("suspensionStiffness", &BikeTuning::suspensionStiffness)
            .Add("suspensionDamping", &BikeTuning::suspensionDamping)
            .Add("mountHeight", &BikeTuning::mountHeight)
            .Add("maxSteerAngle", &BikeTuning::maxSteerAngle)
            .Add("steerFadeSpeed", &BikeTuning::steerFadeSpeed)
            .Add("yawResponse", &BikeTuning::yawResponse)
            .Add("grip", &BikeTuning::grip)
            .Add("maxLeanAngle", &BikeTuning::maxLeanAngle)
            .Add("leanResponse", &BikeTuning::leanResponse)
            .Add("crashLeanAngle", &BikeTuning::crashLeanAngle)
            .Add("offRoadCrashTime", &BikeTuning::offRoadCrashTime)
            .Add("hardHitDeceleration", &BikeTuning::hardHitDeceleration)
            .Add("autoRecoverTime", &BikeTuning::autoRecoverTime);
        return f;
    }();
    return fields.Read(value, context);
}

}  // namespace platform
