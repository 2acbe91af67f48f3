/*
 * Stamps each record with the identity kept from SetIdentity and appends it to the sink; records
 * made earlier carry actor 0 and empty names.
 */
#include "race/RaceRecorder.h"

#include <utility>

namespace Korvane {

void RaceRecorder::SetIdentity(std::string code, int actor, std::string name) {
    roomCode = std::move(code);
    actorNumber = actor;
    nickname = std::move(name);
}

void RaceRecorder::Record(std::string_view kind, nlohmann::json fields) {
    // A bare value such as 5 becomes {"value": 5}, because the identity keys need an object to go
    // into.
    if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
    // Set after the caller's fields, so the stored identity wins over a field of the same name.
    fields["room"] = roomCode;
    fields["actor"] = actorNumber;
    fields["nickname"] = nickname;
    sink.Append(kind, fields);
}

}  // namespace Korvane
