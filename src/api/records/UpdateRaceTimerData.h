#pragma once
// The race as the server sees it at a timer heartbeat.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct UpdateRaceTimerData {
    std::string Status;        ///< "COMPLETED" and "CANCELLED" end the race
    std::string UserIdWinner;  ///< may be empty

    bool operator==(const UpdateRaceTimerData&) const = default;
};
KV_JSON_RECORD(UpdateRaceTimerData, (Status, "status"), (UserIdWinner, "user_id_winner"));

}  // namespace Korvane
